#pragma once
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

// The password change of the logged-on user.
class TfrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSenha(QWidget* parent = nullptr);

    QLineEdit* eSenha;
    QLineEdit* eNovaSenha;
    QPushButton* bbtnOK;
    QPushButton* bbtnCancelar;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void bbtnOKClick();
};

// Created on first use and kept.
extern QPointer<TfrmSenha> frmSenha;

// Shows the password change modally.
void MostraTrocaSenha();
