/*
 * Registers one global test environment that copies the game folder into its own folder, and hands
 * every editor test one shared font.
 */
#include "EditorFixture.h"

#include "Font.h"
#include "TestSupport.h"

namespace editortest {

namespace {

class EditorWindow : public testsupport::WindowEnvironment {
public:
    EditorWindow() : WindowEnvironment("blockscape-editor-test") {}

protected:
    void prepareFolder() override { testsupport::copyGameFolder(dir.path()); }
};

::testing::Environment* const editorEnvironment =
    ::testing::AddGlobalTestEnvironment(new EditorWindow());

}  // namespace

Font& testFont() {
    // Made on the first call, inside a test after the environment is set up, and never deleted, so
    // it lasts for the whole program.
    static Font* font = new Font("default_font.png");
    return *font;
}

}  // namespace editortest
