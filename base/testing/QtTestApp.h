#pragma once
// One QApplication for a test program, created before the first test and destroyed before main()
// returns (a static one would be torn down after Qt's own statics).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace tes::testing::qt {

class qtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "qt_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new qtApplicationEnvironment);

}  // namespace tes::testing::qt
