# Every dependency is a Debian 12 package installed by scripts/setup-deps.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(glm REQUIRED CONFIG)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Debian's BulletConfig names a library it does not ship; pkg-config is correct.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR NAMES DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(_lib Recast Detour DetourTileCache)
  find_library(RECAST_${_lib}_LIBRARY NAMES ${_lib} REQUIRED)
  add_library(RecastNavigation::${_lib} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${_lib} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${_lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

# tweeny is header-only and has no CMake config.
find_path(TWEENY_INCLUDE_DIR NAMES tweeny/easing.h REQUIRED)
add_library(tweeny::tweeny INTERFACE IMPORTED)
set_target_properties(tweeny::tweeny PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TWEENY_INCLUDE_DIR}")

if(BREWLINE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BREWLINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
