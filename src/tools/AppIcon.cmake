# The game's icon for the desktop, drawn by the art catalogue at build time: a host
# program writes it at each size of the icon theme into the build tree, and the
# installation (packaging/) takes it from there.
add_executable(make_app_icon ${CMAKE_CURRENT_LIST_DIR}/make_app_icon.cpp)
target_link_libraries(make_app_icon PRIVATE floemark_assets)

set(FLOEMARK_ICON_SIZES 128 256 CACHE INTERNAL "Sizes of the desktop icon")
set(FLOEMARK_ICON_DIR ${CMAKE_BINARY_DIR}/icons CACHE INTERNAL "Where the desktop icon is drawn")
set(_icon_args)
set(_icon_files)
foreach(size IN LISTS FLOEMARK_ICON_SIZES)
  list(APPEND _icon_args ${size} ${FLOEMARK_ICON_DIR}/${size}x${size}/floemark.png)
  list(APPEND _icon_files ${FLOEMARK_ICON_DIR}/${size}x${size}/floemark.png)
endforeach()
add_custom_command(
  OUTPUT ${_icon_files}
  COMMAND make_app_icon ${_icon_args}
  DEPENDS make_app_icon
  COMMENT "Drawing the game's icon"
  VERBATIM)
add_custom_target(floemark_icons ALL DEPENDS ${_icon_files})
