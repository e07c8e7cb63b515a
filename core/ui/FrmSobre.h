#pragma once
#include <QDialog>

class QLabel;

// The about box.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    TfrmSobre();

    QLabel* lVersao;

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the about box modally with the program's version.
void MostraSobre();
