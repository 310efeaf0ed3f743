/*
 * Points XDG_CONFIG_HOME into a temporary home before the application object is built, and unsets
 * it afterwards.
 */
#include "tests/dialogs/SetupDialogTestSupport.h"

#include <cstdlib>

#include "app/CDocumentBase.h"

TestApplication::TestApplication() {
    const std::string home = m_home.path().toStdString();
    setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
    m_app = std::make_unique<CCorvaneApp>(AppEnvironment{"", home + "/data", home + "/run"},
                                          m_power, std::make_unique<CDocumentBase>());
}

TestApplication::~TestApplication() {
    // Members outlive this body, so without the reset the application would be destroyed after the
    // variable is gone.
    m_app.reset();
    unsetenv("XDG_CONFIG_HOME");
}

std::string TestApplication::ConfigFolder() const {
    return m_home.path().toStdString() + "/config";
}
