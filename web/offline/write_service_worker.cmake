# Writes the page's service worker, PAGE_DIR/sw.js: the list of every file in PAGE_DIR (whatever
# part of the build put it there) and a version digested from their contents, then the
# worker's code (WORKER). sw.js is rewritten only when something changed, so an unchanged page
# keeps its worker and the players' browsers fetch nothing again.
# The brotli and gzip copies beside the files (FILE.br, FILE.gz) are the same files as sent, not
# files of their own. With PAGE_LIST (the build's list of its files, one a line), a file in
# PAGE_DIR that is not listed, left from an older build, is removed first: the players' caches
# would keep it for nothing.
#   cmake -DPAGE_DIR=... [-DPAGE_LIST=...] -DWORKER=.../service_worker.js -P write_service_worker.cmake
file(GLOB_RECURSE files RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "\\.(br|gz)$")
if(PAGE_LIST)
  file(STRINGS "${PAGE_LIST}" listed)
  set(stale ${files})
  list(REMOVE_ITEM stale ${listed})
  foreach(file IN LISTS stale)
    file(REMOVE "${PAGE_DIR}/${file}")
  endforeach()
  list(REMOVE_ITEM files ${stale})
endif()
list(SORT files)
file(READ "${WORKER}" worker)
set(digests "${worker}")
set(names "  './',\n")  # the page as its folder's address
foreach(file IN LISTS files)
  file(SHA256 "${PAGE_DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(REPLACE "\\" "\\\\" quoted "${file}")
  string(REPLACE "'" "\\'" quoted "${quoted}")
  string(APPEND names "  '${quoted}',\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)

set(text "// Made by the build from the files of the page; do not edit.\nconst offlineVersion = '${version}';\nconst offlineFiles = [\n${names}];\n\n${worker}")
set(out "${PAGE_DIR}/sw.js")
if(EXISTS "${out}")
  file(READ "${out}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${out}" "${text}")
