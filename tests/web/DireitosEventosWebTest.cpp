// Who may list and delete events, on the web and in the desktop's events
// window, for every user category with its default rights.
#include "BancoTeste.h"
#include "NumeracaoWeb.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/NumeracaoPabx.h"
#include "records/events/Eventos.h"
#include "records/events/ui/FrmEventos.h"
#include "records/events/ui/JanelaEventos.h"
#include "web/DespachoWeb.h"
#include "web/TelasWeb.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Builds a SQLite test database, settings pointing at it, six users cat0 to cat5 of categories 0
// to 5 with their categories' default rights, and a dispatcher serving every server screen through
// its real handler, so that listing and deleting touch the database.
class DireitosEventos : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        // An inactive database stops the test here, with the reason it gave.
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = banco->pasta();
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
        PreparaNumeracaoWeb();
        usuarios = std::make_unique<UsuariosScope>();
        UsuarioAtual = nullptr;
        // Every user is tied to extension 10, the extension the fixture's events are put on, so a
        // user restricted to its own extension still sees them.
        for (int categoria = 0; categoria <= 5; ++categoria) {
            auto u = std::make_unique<TUsuario>();
            u->Codigo = 10 + categoria;
            u->Login = QStringLiteral("cat%1").arg(categoria);
            u->Categoria = quint8(categoria);
            u->Tipo = 1;
            u->Ramal = 10;
            // The rights under test are the defaults each category gets here, not rights set by
            // hand.
            DefinePermissoes(u.get());
            ListaUsuarios->AdicionaUsuario(std::move(u));
        }
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        for (const TTelaWeb& t : TelasServidorWeb())
            despacho.Registra(t.Nome, t.Direitos, t.Tratador);
    }
    // Released in the reverse order of creation: the users before the settings, the settings
    // before the database they point at.
    void TearDown() override
    {
        UsuarioAtual = nullptr;
        usuarios.reset();
        vek.reset();
        banco.reset();
    }

    // A patrol on the users' own extension, so that a user tied to it sees it.
    qint32 novoEvento()
    {
        // Type 2 with the description "Ronda" is what the "ckbRonda=1" filters of the tests
        // select.
        TEvento e;
        e.TIPO = 2;
        e.DESCRICAO = QStringLiteral("Ronda");
        e.RAMAL = 10;
        e.RAMALA = 0xFFFF;
        e.DATA = Clock::today();
        e.HORA = QTime(9, 0);
        InsereEvento(e);
        // The code is read from the event after the insert and is what the web listing and
        // deletion look for.
        return e.CODIGO;
    }
    // Counts every row; deletion is judged by this count dropping by exactly one.
    static int eventos()
    {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM EVENTOS"));
        q.open();
        return q.field(0).asInteger();
    }
    // Each call opens a fresh session for the user and posts with that session's form token,
    // always from one address; the clock never moves here, so no session expires mid-test.
    QString posta(const TUsuario& u, const QByteArray& corpo)
    {
        const QByteArray token = sessoes.Cria(u);
        const QByteArray csrf = sessoes.Localiza(token)->Csrf;
        return despacho.Processa({corpo + "&CSRF=" + csrf, token, QStringLiteral("10.0.0.1")}).Pagina;
    }

    // What one side, web or desktop window, let a user do with a freshly added event.
    struct Lado {
        bool lista = false;
        bool apaga = false;
    };

    Lado web(const TUsuario& u)
    {
        const qint32 codigo = novoEvento();
        const QByteArray filtro = "TELA=EVENTOS&ckbRonda=1&NUM_LINHAS=10&ACAO=";
        Lado l;
        const QString lista = posta(u, filtro + "ATUALIZAR");
        // Listed means the new code shows up in a row line, e.g. code 7 matches
        // lkForm.eCodigo0.value = "7";.
        l.lista = lista.contains(QRegularExpression(QStringLiteral("lkForm\\.eCodigo\\d+\\.value = \"%1\";").arg(codigo)));
        // A listing must either show the event or carry the refusal, never both and never neither.
        EXPECT_NE(l.lista, lista.contains(MsgAcaoNegada)) << lista.toStdString();
        const int antes = eventos();
        // Row 0 is marked for deletion and carries the new event's code.
        const QString apaga = posta(u, filtro + "APAGAR&ckbApagar0=1&eCodigo0=" + QByteArray::number(codigo));
        l.apaga = eventos() == antes - 1;
        EXPECT_NE(l.apaga, apaga.contains(MsgAcaoNegada)) << apaga.toStdString();
        return l;
    }

    Lado desktop(TUsuario& u)
    {
        novoEvento();
        // The desktop window checks rights against the current user, so it is set before opening
        // and cleared at the end.
        UsuarioAtual = &u;
        mensagens.clear();
        MostraEventos();
        TfrmEventos* janela = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<TfrmEventos*>(w); j && j->isVisible())
                janela = j;
        Lado l;
        l.lista = janela && janela->Modelo->rowCount() > 0;
        // No visible window must mean the last message was the refusal, and a window must mean it
        // was not.
        EXPECT_NE(janela != nullptr, mensagens.last() == MsgAcaoNegada) << mensagens.last().toStdString();
        if (janela) {
            const int antes = eventos();
            mensagens.clear();
            janela->dbgEventos->selectRow(0);
            // The answer is queued before the click so the removal's confirmation is answered Yes.
            mensagens.answer(MsgButton::Yes);
            janela->btnRemover->click();
            l.apaga = eventos() == antes - 1;
            EXPECT_NE(l.apaga, mensagens.last() == MsgAcaoNegada) << mensagens.last().toStdString();
            janela->close();
            // Deleting the closed window now keeps it out of the next case's search of top-level
            // widgets.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        UsuarioAtual = nullptr;
        return l;
    }

    QTemporaryDir config;
    ScriptedMessages mensagens;
    std::unique_ptr<BancoDeTeste> banco;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<UsuariosScope> usuarios;
    // Declared before the session list and login brake whose clocks read it; the dispatcher refers
    // to the three members above it, so declaration order is the order they must be built in.
    qint64 agora = 1000000;
    TSessoesWeb sessoes{[this] { return agora; }};
    TFreioLogin freio{[this] { return agora; }};
    TModelosWeb modelos;
    TDespachoWeb despacho{sessoes, freio, modelos};
};

// Every category that opens the events window lists them on the web too, and
// the web deletes for exactly those the window lets delete.
TEST_F(DireitosEventos, WebEDesktopConcordamPorCategoria)
{
    const struct {
        const char* categoria;
        Lado esperado;
    } casos[] = {
        {"Nenhum", {false, false}},   {"Administrador", {true, true}}, {"Supervisor", {true, false}},
        {"Operador", {true, false}}, {"Consulta", {true, false}},      {"Master", {false, false}},
    };
    // The rows are indexed by category, 0 to 5 in order; each side adds its own event, so deletion
    // is judged against a count taken just before it.
    for (int c = 0; c <= 5; ++c) {
        SCOPED_TRACE(casos[c].categoria);
        TUsuario* u = ListaUsuarios->LocalizaLogin(QStringLiteral("cat%1").arg(c));
        ASSERT_NE(u, nullptr);
        const Lado w = web(*u);
        const Lado d = desktop(*u);
        EXPECT_EQ(w.lista, casos[c].esperado.lista);
        EXPECT_EQ(w.apaga, casos[c].esperado.apaga);
        EXPECT_EQ(d.lista, casos[c].esperado.lista);
        EXPECT_EQ(d.apaga, casos[c].esperado.apaga);
    }
}

// The rights of deletion are all of the pairs a way names, not any one.
TEST_F(DireitosEventos, ApagarExigeODireitoDaWebEODaJanela)
{
    TUsuario* u = ListaUsuarios->LocalizaLogin(QStringLiteral("cat4"));
    ASSERT_NE(u, nullptr);
    struct Caso {
        bool eventos;   // right 11, open
        bool apagar;    // right 10, delete
        bool apaga;
    } casos[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.eventos << c.apagar);
        // A copy with every right cleared, then only the two rights of the case set; Pode is asked
        // directly, with no session or request.
        TUsuario copia = *u;
        copia.Permissoes = {};
        copia.Permissoes[DireitoEventos][AcaoAbrir] = c.eventos;
        copia.Permissoes[DireitoAcessos][AcaoApagar] = c.apagar;
        EXPECT_EQ(despacho.Pode(copia, QStringLiteral("EVENTOS"), QStringLiteral("APAGAR")), c.apaga);
    }
}

// A user without right 10 (Consulta) lists only his own extension's events,
// on the web as in the desktop's window, whatever the form posts; without an
// extension, none. A user with the right (Administrador) lists them all.
TEST_F(DireitosEventos, SemODireitoSoOsEventosDoProprioRamal)
{
    // One event on each extension 10 to 15, six in all.
    for (quint16 ramal = 10; ramal < 16; ++ramal) {
        TEvento e;
        e.TIPO = 2;
        e.DESCRICAO = QStringLiteral("Ronda");
        e.RAMAL = ramal;
        e.RAMALA = 0xFFFF;
        e.DATA = Clock::today();
        e.HORA = QTime(9, 0);
        InsereEvento(e);
    }
    const struct {
        const char* login;
        quint16 ramal;
        int vistos;
    } casos[] = {
        {"cat4", 10, 1}, {"cat4", RamalNenhum, 0}, {"cat1", 10, 6}, {"cat1", RamalNenhum, 6},
    };
    const QByteArray filtros[] = {
        "TELA=EVENTOS&ckbRonda=1&NUM_LINHAS=10&ACAO=ATUALIZAR",
        "TELA=EVENTOS&ckbRonda=1&ckbRamal=1&eRamal=" + RamalFlexivel(11).toLatin1() + "&NUM_LINHAS=10&ACAO=ATUALIZAR",
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.login << " " << c.ramal);
        TUsuario* u = ListaUsuarios->LocalizaLogin(QString::fromLatin1(c.login));
        ASSERT_NE(u, nullptr);
        // Setting the extension on the listed user also changes what later sessions see, so each
        // case sets it afresh.
        u->Ramal = c.ramal;
        for (const QByteArray& filtro : filtros) {
            const QString lista = posta(*u, filtro);
            const bool soO11 = filtro.contains("eRamal=");
            // A user who sees all six and filters on extension 11 gets one row; a restricted user
            // gets its own count whatever it posts, e.g. cat4 on extension 10 still gets one row,
            // its own, not extension 11's.
            EXPECT_EQ(lista.count(QRegularExpression(QStringLiteral("lkForm\\.eCodigo\\d+\\.value"))),
                      soO11 && c.vistos == 6 ? 1 : c.vistos)
                << filtro.toStdString() << lista.toStdString();
        }
        UsuarioAtual = u;
        MostraEventos();
        TfrmEventos* janela = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<TfrmEventos*>(w); j && j->isVisible())
                janela = j;
        ASSERT_NE(janela, nullptr);
        // The desktop window must show as many rows as the unfiltered web listing.
        EXPECT_EQ(janela->Modelo->rowCount(), c.vistos);
        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UsuarioAtual = nullptr;
    }
}

} // namespace
