// The web server on a database of its own, for the browser test, the load
// benchmark and trying the pages by hand:
//   web_servidor_demo PASTA_BANCO PASTA_PAGINAS [CHAMADAS] [PORTA] [SERIAL_PABX]
// With SERIAL_PABX (a pbxsim pseudo-terminal) the link comes up on it, so
// that the programming screen's sending reaches the simulated PBX.
// Writes CHAMADAS calls (default 60, one every 30 s back from now, all today
// when a day holds them; the outgoing ones priced) when the log is empty, a
// few events and contacts, two calls in progress, users "admin" (password
// "admin123"), "consulta" ("consulta1", extension 10, own calls only) and
// "semramal" ("semramal1", Consulta with no extension: no call at all),
// prints "PORTA n", a ready session "SESSAO token csrf" of admin, and serves
// until stdin closes.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "platform/Clock.h"
#include "contactlist/Contatos.h"
#include "records/events/Eventos.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "web/ServidorWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QUdpSocket>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void escreveChamadas(int total)
{
    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
    conta.open();
    if (conta.field(0).asInteger() > 0)
        return;
    Transaction tr;
    TXQuery ins(QStringLiteral(
        "INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,TEM_VOZ,RAMAL_LOG,RAMALA_LOG,"
        "CATEGORIA,TARIFA,CUSTO) VALUES (?,?,?,?,65535,?,255,?,?,?,?,'','',?,?,?)"));
    const QDateTime agora = Clock::now();
    // Calls a day holds are all on today's date (the pages list today's),
    // closer together just after midnight.
    const qint64 hoje = agora.time().msecsSinceStartOfDay() / 1000;
    const qint64 passo = qint64(total) * 30 <= 86400 && qint64(total) * 30 > hoje ? hoje / qMax(1, total) : 30;
    for (int i = 1; i <= total; ++i) {
        const QDateTime inicio = agora.addSecs(-qint64(i) * passo);
        const int tipo = 1 + i % 3;
        // Outgoing calls are priced: local, long distance or mobile.
        const QVariant categoria = tipo == 1 ? QVariant(i % 2 ? 0 : (i % 5 ? 1 : 3)) : QVariant();
        ins.bind(0, i).bind(1, tipo).bind(2, i % 16).bind(3, 10 + i % 8).bind(4, QString::number(30000000 + i))
            .bind(5, inicio.date()).bind(6, inicio.time()).bind(7, 30 + i % 600).bind(8, false)
            .bind(9, categoria).bind(10, tipo == 1 ? 1 : -1).bind(11, tipo == 1 ? 0.05 * (i % 40) : 0.0);
        ins.exec();
    }
    tr.commit();
    TXQuery(QStringLiteral("ANALYZE")).exec();
}

// A day of door and round events and a few contacts, once.
void escreveEventosEContatos()
{
    AtualizaTabelaEventos();
    AtualizaTabelaContatos();
    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS"));
    conta.open();
    if (conta.field(0).asInteger() > 0)
        return;
    std::vector<TEvento> eventos;
    const QDateTime agora = Clock::now();
    for (int i = 0; i < 40; ++i) {
        TEvento e;
        e.TIPO = i % 3 ? 3 : 2;
        e.DESCRICAO = i % 3 ? QStringLiteral("Acesso liberado") : QStringLiteral("Ronda");
        e.RAMAL = quint16(10 + i % 4);
        e.NUMERO = QString::number(1000 + i);
        const QDateTime quando = agora.addSecs(-qint64(i) * 900);
        e.DATA = quando.date();
        e.HORA = quando.time();
        eventos.push_back(e);
    }
    InsereEventos(eventos);
    const char* nomes[] = {"Ana Souza", "Bruno Lima", "Carla Dias", "Daniel Rocha", "Elisa Prado", "Fábio Nunes"};
    for (int i = 0; i < 6; ++i) {
        TXQuery q(QStringLiteral("INSERT INTO CONTATOS (CODIGO,NOME,TEL_PRINCIPAL,EMPRESA,CIDADE,TIPO_CONTATO,ENC_TIPO)"
                                 " VALUES (?,?,?,?,?,FALSE,0)"));
        q.bind(0, i + 1).bind(1, QString::fromUtf8(nomes[i])).bind(2, QString::number(33330000 + i))
            .bind(3, QStringLiteral("Norlit")).bind(4, QStringLiteral("Recife"));
        q.exec();
    }
}

void adicionaUsuario(int codigo, const QString& login, const QString& senha, quint8 categoria, quint16 ramal)
{
    auto u = std::make_unique<TUsuario>();
    u->Codigo = codigo;
    u->Login = login;
    u->Nome = login;
    u->SenhaCry = CriptografaSenha(senha);
    u->Categoria = categoria;
    u->Tipo = 1;
    u->Ramal = ramal;
    ListaUsuarios->AdicionaUsuario(std::move(u));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "uso: %s PASTA_BANCO PASTA_PAGINAS [CHAMADAS] [PORTA]\n", argv[0]);
        return 2;
    }
    try {
        QDir().mkpath(a[1]);
        VekScope vek(QDir(a[1]).filePath(QStringLiteral("Vek.ini")));
        vek->BaseDados = a[1];
        // A PBX of 16 extensions numbered from 200, for the extension column.
        IniciaProgramacao(vek->Pabx, 0x22);
        vek->Pabx.Programacoes.fwNumRamais = 16;
        ProgramacoesEdicao = vek->Pabx.Programacoes;
        AbreBanco(a[1], ConfigBanco{});
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        escreveChamadas(a.size() > 3 ? a[3].toInt() : 60);
        escreveEventosEContatos();
        RecriaListaChamadas();
        for (const auto& [tronco, numero] : {std::pair{quint8(2), "33334444"}, std::pair{quint8(255), "211"}}) {
            auto c = std::make_unique<TChamada>();
            c->DefineTipo(tronco == 255 ? TipoInterna : TipoEfetuada);
            c->Tronco = tronco;
            c->Ramal = 10;
            c->Numero = QString::fromLatin1(numero);
            c->Hora = Clock::now().time().addSecs(-95);
            ListaChamadas->AdicionaChamada(std::move(c));
        }
        CriaListaUsuarios();
        adicionaUsuario(1, QStringLiteral("admin"), QStringLiteral("admin123"), CategoriaAdministrador, 10);
        adicionaUsuario(2, QStringLiteral("consulta"), QStringLiteral("consulta1"), 4, 10);
        adicionaUsuario(3, QStringLiteral("semramal"), QStringLiteral("semramal1"), 4, RamalNenhum);
        TServidorWeb servidor;
        TConfiguracaoWeb conf;
        conf.Porta = quint16(a.size() > 4 ? a[4].toInt() : 0);
        conf.Pasta = a[2];
        servidor.Inicia(conf);
        std::unique_ptr<TfrmComunicacao> link;
        if (a.size() > 5 && !a[5].isEmpty()) {
            vek->PabxIP = false;
            vek->ParSerial.Port = a[5];
            vek->ParSerial.BaudRate = 13;   // 115200
            vek->ParSerial.SincronizarHora = false;
            // The station messages on a free port of loopback.
            QUdpSocket livre;
            livre.bind(QHostAddress::LocalHost, 0);
            ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
            ConfigRede().PortaUDP = livre.localPort();
            livre.close();
            link = std::make_unique<TfrmComunicacao>();
            RegistraProgramacao(*link);
            link->IniciaComunicacao();
            SolicitaConexao();
        }
        const QByteArray token = servidor.Sessoes().Cria(*ListaUsuarios->LocalizaCodigo(1));
        std::printf("PORTA %d\nSESSAO %s %s\n", servidor.Porta(), token.constData(),
                    servidor.Sessoes().Localiza(token)->Csrf.constData());
        std::fflush(stdout);
        QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&] {
            char b[256];
            if (::read(STDIN_FILENO, b, sizeof b) <= 0)
                app.quit();
        });
        const int r = app.exec();
        LiberaListaChamadas();
        link.reset();
        LiberaListaUsuarios();
        return r;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
