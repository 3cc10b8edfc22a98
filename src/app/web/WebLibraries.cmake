# The libraries of the browser build, built for WebAssembly from Debian's source packages
# by `scripts/web libs` into FLOEMARK_WEB_LIBS (SDL2, SDL2_ttf over FreeType, SDL2_image,
# Box2D, SQLite), and nlohmann-json's headers copied beside them.
set(FLOEMARK_WEB_LIBS "" CACHE PATH "Prefix of the libraries built for WebAssembly")
set(FLOEMARK_HOST_TOOLS "" CACHE PATH "Folder of the desktop build's programs run at build time")
# Ahead of the toolchain's own folders, whose SDL2 package would ask for a download.
list(PREPEND CMAKE_FIND_ROOT_PATH ${FLOEMARK_WEB_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_package(SDL2 REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image reads and writes PNG without libpng here (stb_image and miniz), though its
# package file asks for libpng all the same.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${FLOEMARK_WEB_LIBS}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${FLOEMARK_WEB_LIBS}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${FLOEMARK_WEB_LIBS}/include)

# The desktop forms of the services the browser has its own of (files *Web.cpp).
set(FLOEMARK_DESKTOP_ONLY_SOURCES "/(platform/CurlHttp|platform/CurlLibrary|platform/LinksLaunch|platform/DeviceNetwork|core/Task)\\.cpp$")

# Emscripten's libc++ (13) keeps the coroutine library in <experimental/coroutine>; a
# header of ours brings its names into std.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
