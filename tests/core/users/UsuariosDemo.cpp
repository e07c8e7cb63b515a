// A small stand-in for the main window, to try the users' windows by hand
// (or with xdotool) under a real X server:
//   usuarios_demo <database folder>
// Each button runs one entry point the way the program's menu will.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "core/users/ui/FrmSenha.h"
#include "core/users/ui/FrmSQL.h"
#include "core/users/ui/FrmUsuarios.h"
#include "core/users/ui/ProgressoUsuarios.h"
#include "platform/ErrorGuard.h"
#include "platform/ui/WidgetMessages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// Builds a small window over the database folder given on the command line, with a label for the
// logged-in user and one button per users' entry point. Startup runs in a fixed order: the message
// service is installed, settings are scoped to the folder's Vek.ini, the database is opened, its
// tables are brought up to date, the user list is created and the users are started with a
// progress window. Each click runs its action through guard and then refreshes the label. After
// the event loop ends, the forms, the user list, the database and the message service are
// released.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without a folder argument it exits with status 2 before any database is opened.
    if (argc < 2) {
        qCritical("uso: usuarios_demo <pasta do banco>");
        return 2;
    }
    WidgetMessages mensagens;
    setMessageService(&mensagens);
    VekScope vek(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Vek.ini"));
    AbreBanco(QString::fromLocal8Bit(argv[1]), ConfigBanco{});
    AtualizaTabelasBanco();
    CriaListaUsuarios();
    IniciaUsuarios(JanelaProgressoUsuarios());

    QWidget janela;
    janela.setWindowTitle(QStringLiteral("VEK (usuários)"));
    auto* usuario = new QLabel;
    // Reads UsuarioAtual each time it runs, so calling it after an action shows any login or
    // logout that action made.
    const auto mostraUsuario = [usuario] {
        usuario->setText(UsuarioAtual ? QStringLiteral("Usuário: ") + UsuarioAtual->Nome
                                      : QStringLiteral("Nenhum usuário logado"));
    };
    mostraUsuario();
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(usuario);
    // The clicked slot keeps copies of acao and mostraUsuario, so they stay valid after each botao
    // call returns; layout is captured by reference and lives until main ends.
    const auto botao = [&](const char* texto, std::function<void()> acao) {
        auto* b = new QPushButton(QString::fromUtf8(texto));
        layout->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, [acao, mostraUsuario] {
            guard(QString(), acao);
            mostraUsuario();
        });
    };
    botao("&Cadastro de usuários", [] { MostraUsuarios(-1); });
    botao("&Login/Logout", [] {
        // A false result from SolicitaLogin is reported as there being no user at all.
        if (!SolicitaLogin(false)) {
            Mensagens().inform(QStringLiteral("Não existe nenhum usuário!"));
        }
    });
    botao("&Trocar Senha", [] { MostraTrocaSenha(); });
    botao("Console &SQL", [] { MostraConsoleSQL(); });
    botao("Sai&r do programa", [&app] {
        if (!VerificaPermissao(DireitoFecharPrograma, AcaoAlterar)) {
            NegaAcao();
        }
        app.quit();
    });
    janela.resize(320, 220);
    janela.show();
    const int r = app.exec();
    // The SQL console and password forms are deleted before the user list is freed and the
    // database closed, the reverse of the startup order.
    delete frmSQL.data();
    delete frmSenha.data();
    LiberaListaUsuarios();
    FechaBanco();
    setMessageService(nullptr);
    return r;
}
