/*
 * Shows or hides one line of text according to how saving went. Awake subscribes to both save
 * events and then catches up with a failure already on record, Update polls for a finished write,
 * and OnDestroy removes both handlers.
 */
#include "ui/SaveNotice.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"

namespace Trellis::UI {

std::string SaveNotice::NoticeText(std::string_view error) {
    // The last ": " marks off the reason: "write: disk: full" gives "full", and an error without
    // that separator is kept whole.
    const std::size_t clause = error.rfind(": ");
    const std::string_view reason =
        clause == std::string_view::npos ? error : error.substr(clause + 2);
    return "Progress could not be saved: " + std::string(reason);
}

void SaveNotice::Awake() {
    Save::OnSaveFailed.Subscribe(this, &SaveNotice::Show);
    Save::OnSaved.Subscribe(this, &SaveNotice::Hide);
    // A save may have failed before the screens were built (the first start's).
    if (!Save::LastFailure().empty()) {
        Show(Save::LastFailure());
    } else {
        Hide();
    }
}

void SaveNotice::Update() {
    Save::CollectFinishedWrite();
}

void SaveNotice::OnDestroy() {
    Save::OnSaveFailed.Unsubscribe(this, &SaveNotice::Show);
    Save::OnSaved.Unsubscribe(this, &SaveNotice::Hide);
}

void SaveNotice::Show(const std::string& error) {
    if (Object().ChildCount() == 0) {
        return;
    }
    Platform::SceneObject& line = Object().Child(0);
    // The search must take in inactive objects (true), because the line is usually still hidden
    // here: its text is set before it is shown.
    if (auto* text = line.GetComponentInChildren<Platform::UIText>(true)) {
        text->SetText(NoticeText(error));
    }
    line.SetActive(true);
}

void SaveNotice::Hide() {
    if (Object().ChildCount() > 0) {
        Object().Child(0).SetActive(false);
    }
}

}  // namespace Trellis::UI
