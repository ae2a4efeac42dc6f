// lua-reference: prints the Lua reference page (docs/reference/lua.md).
#include <cstdio>

#include "play/lua_reference.h"

int main() {
    const std::string page = lawyer2d::LuaReferencePage();
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
}
