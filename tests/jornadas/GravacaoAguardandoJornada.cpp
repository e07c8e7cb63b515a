// A data folder that fills up during calls: the main window says, for as
// long as they wait, that ended calls wait to be stored, why, and whether only
// in memory, with no box per try; once there is room they are stored, each
// once, with their lines in the running text log, and it says so.
#include "Jornada.h"
#include "LimiteDeArquivo.h"

#include "calls/ListaChamadas.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "platform/ErroSistema.h"
#include "terminal/live/ArquivosLigacoes.h"
#include "terminal/live/ChamadasPendentes.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>

namespace {

struct Disco {
    const char* nome;
    // Only the database refuses, as SQLite does on a full disk, and the
    // journal keeps the calls; otherwise no file of the program grows.
    bool soOBanco;
};

void PrintTo(const Disco& d, std::ostream* os)
{
    *os << d.nome;
}

class GravacaoAguardando : public Jornada, public ::testing::WithParamInterface<Disco> {};

TEST_P(GravacaoAguardando, AJanelaPrincipalDizQueAsChamadasEsperamEQuandoForamSalvas)
{
    const Disco d = GetParam();
    if (d.soOBanco)
        ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
            TXQuery(QStringLiteral("CREATE TABLE CHEIO (N INTEGER)")).exec();
            TXQuery(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE INSERT ON CHAMADAS WHEN EXISTS (SELECT 1 FROM "
                                   "CHEIO) BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END"))
                .exec();
        }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The PBX's clock is known: its tickets of these calls meet their rows.
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    // The failure is told once in passing, never in a box.
    const auto semCaixas = [&] {
        for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
            EXPECT_FALSE(c.texto.contains(QStringLiteral("Erro")) || c.texto.contains(QStringLiteral("chamada")))
                << c.texto.toStdString();
    };
    const QLabel& aviso = *Principal().lbAviso;
    EXPECT_FALSE(aviso.isVisible());
    // The passing notices, each once.
    QStringList passageiros;
    // One text at a time: no passing notice is drawn beside the lasting one.
    QStatusBar* barra = Principal().statusBar();
    QObject::connect(barra, &QStatusBar::messageChanged, &Principal(), [&](const QString& m) {
        passageiros << m;
        EXPECT_FALSE(!barra->currentMessage().isEmpty() && aviso.isVisible())
            << barra->currentMessage().toStdString() << " beside " << aviso.text().toStdString();
    });

    // The disk fills.
    std::optional<LimiteDeArquivo> cheio;
    if (d.soOBanco) {
        TXQuery(QStringLiteral("INSERT INTO CHEIO (N) VALUES (1)")).exec();
    } else {
        cheio.emplace(0);
        ASSERT_TRUE(cheio->Ativo());
    }
    const QStringList numeros{QStringLiteral("1122223331"), QStringLiteral("1122223332"),
                              QStringLiteral("1122223333")};
    const auto chamada = [&](const QString& numero) {
        Simulador(QStringLiteral("toca 3 1 ") + numero);
        Simulador(QStringLiteral("atende 3 1"));
        ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Tipo == TipoRecebida,
                   10000);
        AvancaRelogio(30);
        Simulador(QStringLiteral("desliga 3 1"));
        ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 0, 10000);
    };
    chamada(numeros[0]);
    chamada(numeros[1]);
    // The window says they wait and why; when not even the journal can take
    // them, that they are in memory only, and the tip what that means.
    const QString esperando = d.soOBanco
                                  ? QStringLiteral("Chamadas aguardando gravação: sem espaço no disco")
                                  : QStringLiteral("Chamadas aguardando gravação, só na memória: ");
    ESPERA_QUE(aviso.isVisible() && aviso.text().startsWith(esperando), 15000) << aviso.text().toStdString();
    // Whole in the status bar, however narrow the window.
    const auto inteiro = [&] {
        QCoreApplication::processEvents();
        EXPECT_GE(aviso.width(), aviso.sizeHint().width())
            << aviso.text().toStdString() << " in a window " << Principal().width() << " wide";
    };
    inteiro();
    EXPECT_TRUE(aviso.toolTip().contains(QStringLiteral("Erro ao salvar a chamada.")))
        << aviso.toolTip().toStdString();
    EXPECT_TRUE(aviso.toolTip().contains(d.soOBanco ? QStringLiteral("serão salvas quando o banco voltar")
                                                    : QStringLiteral("se perdem se o programa for fechado")))
        << aviso.toolTip().toStdString();
    // It stays through the retries and the next call; no box is shown.
    QTest::qWait(TChamadasPendentes::RetentativaMs + 1000);
    chamada(numeros[2]);
    QTest::qWait(1000);
    EXPECT_TRUE(aviso.isVisible() && aviso.text().startsWith(esperando)) << aviso.text().toStdString();
    semCaixas();
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS")), 0);
    // A journal that cannot be written says the system's reason.
    // Notices that came while the alert held its place are in its tip.
    const QString todos = passageiros.join(u'\n') + u'\n' + aviso.toolTip();
    if (!d.soOBanco)
        EXPECT_TRUE(todos.contains(QStringLiteral("Erro ao guardar as chamadas pendentes. Erro: ")
                                   + TextoErroSistema(EFBIG)))
            << todos.toStdString();
    EXPECT_FALSE(todos.contains(QStringLiteral("cancelada"))) << todos.toStdString();

    // Room again: the next retry stores them and the text says so, and when.
    if (d.soOBanco)
        TXQuery(QStringLiteral("DELETE FROM CHEIO")).exec();
    cheio.reset();
    ESPERA_QUE(aviso.text().startsWith(QStringLiteral("As chamadas que aguardavam foram salvas às ")),
               TChamadasPendentes::RetentativaMs + 10000)
        << aviso.text().toStdString();
    ESPERA_QUE(aviso.isVisible(), 20000);
    inteiro();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("às \\d\\d:\\d\\d:\\d\\d\\.$")).match(aviso.text()).hasMatch())
        << aviso.text().toStdString();
    QStringList gravados;
    for (const ChamadaGravada& c : ChamadasGravadas())
        gravados << c.numero;
    gravados.sort();
    EXPECT_EQ(gravados, numeros);
    // And each has its line in the running text log, once.
    const auto noLog = [&] {
        QFile f(ArquivoLigacoesCompleta());
        const QByteArray log = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return std::all_of(numeros.begin(), numeros.end(), [&](const QString& n) { return log.count(n.toLatin1()) == 1; });
    };
    ESPERA_QUE(noLog(), 10000);
    semCaixas();
}

INSTANTIATE_TEST_SUITE_P(Jornada, GravacaoAguardando,
                         ::testing::Values(Disco{"nenhum arquivo cresce", false}, Disco{"o banco recusa", true}),
                         [](const ::testing::TestParamInfo<Disco>& i) {
                             return i.param.soOBanco ? std::string("BancoRecusa") : std::string("NadaCresce");
                         });

} // namespace
