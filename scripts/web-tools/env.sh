# Sourced by the web scripts: the one place that knows how Debian's
# emscripten 3.1.6 has to be run on this system.
#   - Its optimiser needs Debian's node modules (acorn): NODE_PATH.
#   - node 20 runs emscripten's output only without its own fetch, and
#     emcmake's node flag is one node 20 rejects, so CMake runs the test
#     programs of a configure step (type sizes and the like) through
#     web-node, which passes --no-experimental-fetch.
#   - Its HTML output crashes in the minifier: the builds emit .js and
#     write the page themselves.
# Everything built for the web is cached under web_cache, keyed by version.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
web_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
web_node=$web_tools/web-node
web_cache=${XDG_CACHE_HOME:-$HOME/.cache}/lawyer2d/web
web_cmake_options=(-DCMAKE_CROSSCOMPILING_EMULATOR="$web_node")
