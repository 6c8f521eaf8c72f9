// GoogleTest with the program's own application object for the whole run.
#include <gtest/gtest.h>

#include "app/vardin_application.h"
#include "fakes.h"

namespace vardin::testing {

FakeErrorBox& ApplicationErrorBox() {
    static FakeErrorBox box;
    return box;
}

}  // namespace vardin::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no display.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    vardin::VardinApplication app(argc, argv, vardin::testing::ApplicationErrorBox());
    return RUN_ALL_TESTS();
}
