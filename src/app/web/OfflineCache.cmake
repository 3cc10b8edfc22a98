# Writes the page's service worker (sw.js) from its template: the list of the game's files
# it keeps for offline starts, and the version, a digest of those files' contents, so that
# any change of the page is a new version the browsers take.
#   cmake -DPAGE_DIR=build/web -DTEMPLATE=src/app/web/sw.js "-DFILES=index.html;..." -P OfflineCache.cmake
set(_digests "")
set(_names "")
foreach(f IN LISTS FILES)
  if(NOT EXISTS ${PAGE_DIR}/${f})
    message(FATAL_ERROR "the page has no ${f} to keep offline")
  endif()
  file(SHA256 ${PAGE_DIR}/${f} _digest)
  string(APPEND _digests "${f}:${_digest}\n")
  list(APPEND _names "\"${f}\"")
endforeach()
string(SHA256 _version "${_digests}")
string(SUBSTRING ${_version} 0 16 FLOEMARK_PAGE_VERSION)
list(JOIN _names ", " FLOEMARK_PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
file(WRITE ${PAGE_DIR}/version.txt "${FLOEMARK_PAGE_VERSION}\n")
