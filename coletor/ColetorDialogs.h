#pragma once
#include <QString>

class QWidget;
struct PortSettings;

// Every modal dialog of the program goes through here, so that tests can
// answer them: the error box, the save dialog and the port set-up dialog.
class ColetorDialogs {
public:
    virtual ~ColetorDialogs() = default;

    virtual void showError(QWidget* parent, const QString& text) = 0;
    // The file chosen to save the lines in; empty when the user gave up.
    virtual QString askSaveFileName(QWidget* parent) = 0;
    // Lets the user change the settings; false when cancelled.
    virtual bool editPortSettings(QWidget* parent, PortSettings& settings) = 0;
};
