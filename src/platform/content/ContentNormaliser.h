#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

class ContentLibrary;

/// The normal form of a content file, as the content tool writes it: the file loaded fresh from
/// disk (the library's cache is cleared first, so prefabs normalised before are read as they
/// are now), built where no behaviour wakes (no Awake, OnEnable or other lifecycle call), every
/// behaviour's OnValidate run, and the objects written back by ContentWriter and formatted by
/// FormatContentJson. For the build list (ContentLibrary::kBuildList) it is the list itself,
/// after every scene on it has loaded.
///
/// `file` is content-relative. Needs a live Engine; the copies built are gone on return.
/// Throws ContentError when the file does not load, when a value cannot be written, or when
/// the normal form would not load back (for instance when OnValidate gave two siblings the
/// name that a reference path needs).
[[nodiscard]] std::string NormaliseContentFile(ContentLibrary& library, std::string_view file);

/// Content JSON text: two-space indent, keys in the order given, an array or object of plain
/// values on one line when it fits in 100 columns, a newline at the end.
[[nodiscard]] std::string FormatContentJson(const nlohmann::ordered_json& document);

}  // namespace Platform
