#ifndef TESTS_DIALOGS_SETUPDIALOGTESTSUPPORT_H
#define TESTS_DIALOGS_SETUPDIALOGTESTSUPPORT_H

#include <memory>
#include <string>

#include <QTemporaryDir>

#include "app/CCorvaneApp.h"
#include "tests/guisupport/ScriptedServices.h"

// The application object the dialogs ask for the unit setting and show their message boxes
// through (answered by script), in a fresh home whose configuration folder holds the
// application profile. Installed for its lifetime.
class TestApplication {
public:
    TestApplication();
    ~TestApplication();

    CCorvaneApp& App() { return *m_app; }
    std::string ConfigFolder() const;

    ScriptedMessageBoxes boxes;

private:
    QTemporaryDir m_home;
    ScriptedPower m_power;
    std::unique_ptr<CCorvaneApp> m_app;
};

#endif
