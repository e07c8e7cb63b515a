/*
 * Implements the logon dialog and the start-up calls that drive it. Each showing resets the try
 * count, logs off whoever was current and refills the login list with the users who log on,
 * keeping any text already typed. Enter in the login moves on to the password, and Enter in the
 * password presses OK. OK checks the pair through EfetuaLogonDigitado and closes the window as
 * cancelled after MaxTentativasLogon failures. MostraLogon tries the remembered token before
 * opening the window. SolicitaLogin reads the outcome only from UsuarioAtual and falls back to the
 * default user.
 */
#include "core/users/ui/FrmLogon.h"

#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/ui/FiltroTeclas.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLogon::TfrmLogon(QWidget* parent)
    : QDialog(parent)
    , cmbNome(new QComboBox)
    , eSenha(new QLineEdit)
    , bbtnOK(new QPushButton(QStringLiteral("&OK")))
    , bbtnCancelar(new QPushButton(QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("Logon do Usuário"));
    cmbNome->setObjectName(QStringLiteral("cmbNome"));
    cmbNome->setEditable(true);
    cmbNome->setInsertPolicy(QComboBox::NoInsert);
    cmbNome->setMinimumWidth(200);
    eSenha->setObjectName(QStringLiteral("eSenha"));
    eSenha->setEchoMode(QLineEdit::Password);
    bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    // Typed keys reach the combo, which hands them to its edit directly,
    // past any filter of the edit; keys sent to the edit itself pass there.
    for (QWidget* w : {static_cast<QWidget*>(cmbNome), static_cast<QWidget*>(cmbNome->lineEdit())}) {
        new TFiltroTeclas(w, FiltraTeclaSimbolos);
        // Installed after the key filter, so Qt calls the dialog's filter first and Enter is taken
        // here before the symbol filter sees it.
        w->installEventFilter(this);
    }
    new TFiltroTeclas(eSenha, FiltraTeclaSimbolos);
    eSenha->installEventFilter(this);

    auto* campos = new QFormLayout;
    auto* rotuloLogin = new QLabel(QStringLiteral("Login:"));
    rotuloLogin->setBuddy(cmbNome);
    auto* rotuloSenha = new QLabel(QStringLiteral("Senha:"));
    rotuloSenha->setBuddy(eSenha);
    campos->addRow(rotuloLogin, cmbNome);
    campos->addRow(rotuloSenha, eSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtnOK);
    botoes->addWidget(bbtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bbtnOK, &QPushButton::clicked, this, [this] { bbtnOKClick(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLogon::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Tries are counted per showing, so reopening the window starts the count again.
    tentativas_ = 0;
    // Whoever was logged on is logged off from here on.
    UsuarioAtual = nullptr;
    eSenha->clear();
    guard(QStringLiteral("Erro ao iniciar tela de login.\r\nErro: "), [this] {
        QStringList logins;
        if (ListaUsuarios) {
            for (int i = 0; i < ListaUsuarios->Count(); ++i) {
                const TUsuario* u = ListaUsuarios->PegaUsuario(i);
                // The default user stands in only when nobody logged on, so it is never offered as
                // a login.
                if (TipoLogon(u->Tipo) && u->Codigo != CodigoUsuarioPadrao) {
                    logins << u->Login;
                }
            }
        }
        logins.sort(Qt::CaseInsensitive);
        // clear() also empties an editable combo's text, so the typed login is saved here and put
        // back after the items are added.
        const QString digitado = cmbNome->currentText();
        cmbNome->clear();
        cmbNome->addItems(logins);
        cmbNome->setCurrentText(digitado);
    });
    cmbNome->setFocus();
}

bool TfrmLogon::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Return is the main keyboard's key and Enter the keypad's; both act alike.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == cmbNome || objeto == cmbNome->lineEdit()) {
                eSenha->setFocus();
            } else {
                bbtnOK->click();
            }
            // Consumed, so neither the field nor the dialog acts on the same key again.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmLogon::bbtnOKClick()
{
    bool entrou = false;
    // When the check itself fails, the window returns here without counting a try, because no
    // password was refused.
    if (!guard(QString(), [&] {
            entrou = EfetuaLogonDigitado(cmbNome->currentText(), eSenha->text());
        })) {
        return;
    }
    if (entrou) {
        accept();
        return;
    }
    Mensagens().warn(MsgUsuarioSenhaInvalida);
    ++tentativas_;
    eSenha->clear();
    // The failure that brings tentativas_ to MaxTentativasLogon closes the window as cancelled,
    // which leaves UsuarioAtual null.
    if (tentativas_ >= MaxTentativasLogon) {
        Mensagens().error(MsgTentativasExpiradas);
        reject();
    }
}

void MostraLogon(const QString& Login, const QString& Token)
{
    if (!Login.isEmpty() && !Token.isEmpty()) {
        // Users that cannot be read now are said; the window asks instead.
        bool entrou = false;
        guard(QString(), [&] { entrou = EfetuaLogonAutomatico(Login, Token); });
        if (entrou) {
            return;
        }
    }
    // A local modal window; its result is not read, because success shows up as a set
    // UsuarioAtual.
    TfrmLogon janela;
    janela.exec();
}

bool SolicitaLogin(bool Automatico)
{
    try {
        if (!LogonNecessario()) {
            return false;
        }
        // Without Vek, the remembered login and token are not read, and the plain window opens.
        if (Automatico && Vek) {
            MostraLogon(Vek->Usuario, Vek->SenhaAutoLogin);
        } else {
            MostraLogon(QString(), QString());
        }
        // Cancel, running out of tries or closing the window leaves UsuarioAtual null, since
        // showEvent cleared it.
        if (!UsuarioAtual) {
            CriaUsuarioPadrao();
        }
        return true;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao solicitar login usuario.\r\nErro: "));
    }
}
