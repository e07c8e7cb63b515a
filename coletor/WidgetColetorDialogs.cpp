/*
 * Implements the dialog interface with real modal widgets, each run with exec; when a dialog is
 * not accepted the caller gets an empty name or false.
 */
#include "WidgetColetorDialogs.h"

#include "PortSettings.h"
#include "PortSetupDialog.h"

#include <QFileDialog>
#include <QMessageBox>

void WidgetColetorDialogs::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QStringLiteral("Coletor"), text);
}

QString WidgetColetorDialogs::askSaveFileName(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string when no file is selected.
    return dialog.selectedFiles().value(0);
}

bool WidgetColetorDialogs::editPortSettings(QWidget* parent, PortSettings& settings)
{
    PortSetupDialog dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // settings is overwritten only on OK, so a cancel leaves the caller's copy as it was.
    settings = dialog.settings();
    return true;
}
