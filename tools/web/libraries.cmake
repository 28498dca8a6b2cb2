# The browser build's libraries, under the prefix that tools/web/deps.sh prints: Bullet compiled
# with emscripten and copies of the header-only ones. They stand in for the native build's
# pkg-config targets of the same names; OpenAL and GL ES come with emscripten.
set(REBOUND_WEB_PREFIX "" CACHE PATH "Libraries built by tools/web/deps.sh")
if(NOT EXISTS "${REBOUND_WEB_PREFIX}/.done")
  message(FATAL_ERROR "REBOUND_WEB_PREFIX must name the folder tools/web/deps.sh prints")
endif()

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${REBOUND_WEB_PREFIX}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE
  "${REBOUND_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${REBOUND_WEB_PREFIX}/lib/libBulletCollision.a"
  "${REBOUND_WEB_PREFIX}/lib/libLinearMath.a")

add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE "${REBOUND_WEB_PREFIX}/include")
target_link_libraries(PkgConfig::STB INTERFACE "${REBOUND_WEB_PREFIX}/lib/libstb.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${REBOUND_WEB_PREFIX}/include")

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# WebAssembly exceptions: the few places that catch bad input keep working, at little cost.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's clang takes the coroutines of platform/core/coroutine.h with a notice of their
# coming removal; the notice is for the toolchain, not the code.
add_compile_options(-Wno-deprecated-experimental-coroutine)
