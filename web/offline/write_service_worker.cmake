# Writes the page's service worker, PAGE_DIR/sw.js: the list of every file in PAGE_DIR (whatever
# part of the build put it there) and a version digested from their contents, then the
# worker's code (WORKER). sw.js is rewritten only when something changed, so an unchanged page
# keeps its worker and the players' browsers fetch nothing again.
#   cmake -DPAGE_DIR=... -DWORKER=.../service_worker.js -P write_service_worker.cmake
file(GLOB_RECURSE files RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(REMOVE_ITEM files sw.js)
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
