#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// The logon window: a login from the list of users who log on, a password,
// three tries per opening.
class TfrmLogon : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogon(QWidget* parent = nullptr);

    QComboBox* cmbNome;
    QLineEdit* eSenha;
    QPushButton* bbtnOK;
    QPushButton* bbtnCancelar;

    int Tentativas() const { return tentativas_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void bbtnOKClick();
    int tentativas_ = 0;
};

// Logs on the remembered user when Login and Token are both given and the
// token is that user's; otherwise shows the logon window modally (after the
// reason, when the users could not be read).
void MostraLogon(const QString& Login, const QString& Token);

// Asks for the logon when some user logs on (types 1 and 3); false, changing
// nothing, otherwise. Automatico first tries the remembered user of the
// settings. When nobody logged on in the end, the default user (no right)
// stands in. VekError "Erro ao solicitar login usuario.\r\nErro: " + cause.
bool SolicitaLogin(bool Automatico);
