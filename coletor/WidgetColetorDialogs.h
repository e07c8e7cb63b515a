#pragma once
#include "ColetorDialogs.h"

// The dialogs the user sees: QMessageBox, QFileDialog and PortSetupDialog.
class WidgetColetorDialogs : public ColetorDialogs {
public:
    void showError(QWidget* parent, const QString& text) override;
    QString askSaveFileName(QWidget* parent) override;
    bool editPortSettings(QWidget* parent, PortSettings& settings) override;
};
