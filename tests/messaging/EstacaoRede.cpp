// One messaging station as the program runs it (station link, model, window),
// for the test that puts two of them on two hosts. It comes up, waits for the
// other station's presence, writes to everybody and privately to it (in the
// conversation the station of the first nickname opens), and ends with 0 once
// it has received both texts of the other station.
//
//   estacao_rede ENDERECO BROADCAST APELIDO [INSTANCIA]
//
// INSTANCIA (2-4) runs it as a numbered instance of the program, as MULTI2-4.
// Prints "PRONTO" on success, else what was missing, and ends with 1 after 60 s.
#include "core/app/Servicos.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "messaging/Canal.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

const TCliente* outraEstacao(const TModeloKiv& m)
{
    for (int i = 0; i < m.Clientes.Count(); ++i)
        if (m.Clientes.Item(i) != m.Clientes.PegaClienteLocal())
            return m.Clientes.Item(i);
    return nullptr;
}

bool recebeu(const TModeloKiv& m, const QString& canal, const QString& endereco, const QString& texto)
{
    const TCanal* c = m.Canais.ProcuraCanal(canal);
    if (!c)
        return false;
    for (const TMensagem& msg : c->Mensagens)
        if (msg.Endereco == endereco && msg.Texto == texto)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "uso: estacao_rede ENDERECO BROADCAST APELIDO [INSTANCIA]\n");
        return 2;
    }
    const QString endereco = args[1];
    const QString apelido = args[3];

    QTemporaryDir dir;
    ScriptedMessages mensagens;
    ServicosScope servicos;
    VekScope vek(dir.filePath(QStringLiteral("Vek.ini")));
    Kiv() = TRKiv{};
    Kiv().ApelidoCliente = apelido;
    Kiv().TempoAtualizacao = 1000;
    Kiv().Instancia = args.size() == 5 ? args[4].toInt() : 1;
    ConfigRede() = TConfigRede{};
    ConfigRede().IPComputador = endereco;
    ConfigRede().IPBroadCast = args[2];
    CriaModeloKiv();
    TModeloKiv& m = *ModeloKiv();

    // Wired as the main window wires it.
    TfrmComunicacao comunicacao;
    LigaMensagensComunicacao(comunicacao);
    RegistraJanelasMensagens();
    Servicos().Mensagens.CriaJanela();
    comunicacao.IniciaComunicacao();

    const QString geral = QStringLiteral("bom dia de ") + apelido;
    const QString particular = QStringLiteral("só para você, de ") + apelido;
    bool escreveu = false;
    bool escreveuParticular = false;
    int resultado = 1;
    QDeadlineTimer prazo(60000);
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        const TCliente* outra = outraEstacao(m);
        // The station of the first nickname opens the private conversation
        // once it knows the other (which may not know it yet: the
        // conversation then waits there for this one's presence); the other
        // writes in it once it is open there, and the first answers.
        const bool abre = outra && apelido < outra->Apelido;
        if (outra && !escreveu) {
            escreveu = true;
            EnviaMensagemCanal(QString(), CanalPrincipal, geral);
            if (abre)
                AbreConversaParticularKiv(outra);
        }
        if (outra && escreveu && !escreveuParticular
            && (abre ? recebeu(m, outra->Apelido, outra->Endereco, QStringLiteral("só para você, de ") + outra->Apelido)
                     : m.Canais.ProcuraCanal(outra->Apelido) != nullptr)) {
            escreveuParticular = true;
            EnviaMensagemCanal(QString(), outra->Apelido, particular);
        }
        if (outra && escreveu) {
            // Its private conversation is named after its nickname here.
            const bool noGeral = recebeu(m, CanalPrincipal, outra->Endereco,
                                         QStringLiteral("bom dia de ") + outra->Apelido);
            const bool noParticular = recebeu(m, outra->Apelido, outra->Endereco,
                                              QStringLiteral("só para você, de ") + outra->Apelido);
            if (noGeral && noParticular) {
                std::printf("PRONTO %s\n", qPrintable(outra->Apelido));
                resultado = 0;
                app.quit();
                return;
            }
        }
        if (prazo.hasExpired()) {
            std::printf("FALTOU estacao=%s\n", outra ? qPrintable(outra->Apelido) : "nenhuma");
            app.quit();
        }
    });
    passo.start(100);
    app.exec();
    passo.stop();
    // The other station may still be waiting for this one's texts.
    QDeadlineTimer fim(1500);
    while (!fim.hasExpired())
        app.processEvents(QEventLoop::AllEvents, 50);
    comunicacao.FinalizaComunicacao();
    std::fflush(stdout);
    return resultado;
}
