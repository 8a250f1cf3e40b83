# Writes the service worker into the page folder with this build's name: a digest of every
# file it keeps offline, so a new build fills a new cache and the old one goes.
set(digests "")
foreach(file index.html page.css page.js manifest.webmanifest farm.js farm.wasm farm.data)
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 FARM_PAGE_BUILD)
configure_file(${WORKER} ${PAGE}/service-worker.js @ONLY)
