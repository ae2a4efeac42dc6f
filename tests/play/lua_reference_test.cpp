// The Lua reference page is made from the names the bindings register, and
// the committed page is the one made now.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>

#include "play/lua_reference.h"

using namespace lawyer2d;

namespace {

// The comparison is of the whole text, so a binding added, renamed or described anew fails here
// until the page is made again and committed with it.
TEST(LuaReference, TheCommittedPageIsCurrent) {
    std::ifstream in(LUA_REFERENCE_PAGE);
    ASSERT_TRUE(in) << LUA_REFERENCE_PAGE;
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), LuaReferencePage()) << "make it again: build/bin/lua-reference > docs/reference/lua.md";
}

// The page is checked both ways: a registered name without a description would show up as one of
// the two stock phrases, and a description whose name is no longer registered would be listed by
// LuaDocsOfNothing().
TEST(LuaReference, ListsWhatIsRegisteredAndNoWordsGoStale) {
    const std::string page = LuaReferencePage();
    // The rows are samples of different kinds: plain functions, a constructor, a method, a
    // callback, and fields that can and cannot be set.
    for (const char* call : {"`KeyIsDown(key)` | boolean", "`require(name)`", "`SaveFolder()`",
                             "`GraphicPile.Create()`", "`object:GetByName(name)` | picture", "`keypressed(key, name)`",
                             "`object.frame` | number |", "`object.width` | number | read only"})
        EXPECT_THAT(page, testing::HasSubstr(call));
    EXPECT_THAT(page, testing::Not(testing::HasSubstr("as the C++ function of this name"))) << "a name without words";
    EXPECT_THAT(page, testing::Not(testing::HasSubstr("as the C++ member of this name"))) << "a field without words";
    EXPECT_THAT(LuaDocsOfNothing(), testing::IsEmpty());
}

} // namespace
