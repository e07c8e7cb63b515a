// Messages and reminders on both engines: who sees and changes what, the
// upkeep with users, and the reminder check on a fake clock.
#include "ContatosTeste.h"
#include "UsuarioTeste.h"
#include "core/db/XQuery.h"
#include "core/users/Logon.h"
#include "platform/VekError.h"
#include "records/contacts/Lembretes.h"
#include "records/contacts/Recados.h"

#include <algorithm>

namespace recados_teste {

class Recados : public ContatosParam {
protected:
    void SetUp() override
    {
        ContatosParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelaRecados();
        ListaRecados().Limpa();
    }
    void TearDown() override
    {
        ListaRecados().Limpa();
        ContatosParam::TearDown();
    }
    static qint32 grava(quint8 tipo, std::optional<qint32> de, std::optional<qint32> para, bool todos, QDate data = QDate(2026, 12, 14),
                        QTime hora = QTime(14, 30), bool lembrete = false, const char* assunto = "a")
    {
        TDadosRecado d;
        d.Recado.TIPO = tipo;
        d.Recado.ASSUNTO = QString::fromUtf8(assunto);
        d.Recado.DE = de;
        d.Recado.PARA = para;
        d.Recado.TODOS = todos;
        d.Recado.DATA = data;
        d.Recado.HORA = hora;
        d.Recado.LEMBRETE = lembrete;
        d.TEXTO = QStringLiteral("texto");
        return SalvaRecado(d);
    }
    static QList<int> visiveis(const TLeitorRecados& l)
    {
        QVariantMap v;
        QList<int> r = codigos(QStringLiteral("SELECT CODIGO FROM RECADOS WHERE ") + FiltroRecados(l, v), v);
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_P(Recados, CadaLeitorVeOsSeusEOsDeTodos)
{
    const qint32 a = grava(0, 3, 4, false);   // 3 to 4
    const qint32 b = grava(0, 5, 6, false);   // 5 to 6
    const qint32 c = grava(0, 5, {}, true);    // 5 to all
    const qint32 d = grava(0, {}, {}, true);   // unsigned, to all
    const qint32 e = grava(0, {}, 4, false);   // unsigned, to 4
    EXPECT_EQ(visiveis({}), QList<int>({c, d, e})) << "nobody logged on: to all, and unsigned as written so";
    EXPECT_EQ(visiveis({4}), QList<int>({a, c, d, e}));
    EXPECT_EQ(visiveis({6}), QList<int>({b, c, d, e}));
    // The same rule over the list in memory.
    for (const std::optional<qint32>& u : {std::optional<qint32>{}, std::optional<qint32>{4}, std::optional<qint32>{6}}) {
        QList<int> r;
        for (int i = 0; i < ListaRecados().Count(); ++i)
            if (RecadoVisivel(*ListaRecados().PegaRecado(i), {u}))
                r << ListaRecados().PegaRecado(i)->CODIGO;
        std::sort(r.begin(), r.end());
        EXPECT_EQ(r, visiveis({u}));
    }
    // Only the author changes a message; an unsigned one anyone logged on.
    const TRecado* ra = ListaRecados().LocalizaRecado(a);
    const TRecado* rd = ListaRecados().LocalizaRecado(d);
    EXPECT_TRUE(UsuarioPodeAlterarRecado(*ra, {3}));
    EXPECT_FALSE(UsuarioPodeAlterarRecado(*ra, {4}));
    EXPECT_FALSE(UsuarioPodeAlterarRecado(*ra, {}));
    EXPECT_TRUE(UsuarioPodeAlterarRecado(*rd, {4}));
    EXPECT_TRUE(UsuarioPodeAlterarRecado(*rd, {}));
}

// The reader is the logged-on user; with nobody logged on, or under the
// default user of a logon that failed, nobody: a new message goes to all,
// unsigned.
TEST_P(Recados, LeitorEOUsuarioLogado)
{
    UsuariosScope usuarios;
    EXPECT_EQ(LeitorRecadosAtual().Usuario, std::nullopt);
    CriaUsuarioPadrao();
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(LeitorRecadosAtual().Usuario, std::nullopt);
    const TDadosRecado d = RecadoPadrao(LeitorRecadosAtual(), QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    EXPECT_TRUE(d.Recado.TODOS);
    EXPECT_EQ(d.Recado.DE, std::nullopt);
    {
        UsuarioLogado u(7, true, true);
        EXPECT_EQ(LeitorRecadosAtual().Usuario, 7);
    }
    {
        UsuarioLogado u(0, true, true);
        EXPECT_EQ(LeitorRecadosAtual().Usuario, 0);
    }
}

TEST_P(Recados, PadraoObrigatoriosEUpkeep)
{
    const QDateTime agora(QDate(2026, 12, 14), QTime(9, 15, 42, 300));
    const TDadosRecado semNinguem = RecadoPadrao({}, agora);
    EXPECT_TRUE(semNinguem.Recado.TODOS);
    EXPECT_EQ(semNinguem.Recado.HORA, QTime(9, 15, 42));
    TDadosRecado d = RecadoPadrao({3}, agora);
    EXPECT_EQ(d.Recado.DE, 3);
    EXPECT_FALSE(d.Recado.TODOS);
    EXPECT_EQ(CamposFaltandoRecado(d, {3}), QStringList({"Assunto", "Para"}));
    d.Recado.ASSUNTO = QStringLiteral("Ligar");
    d.Recado.TODOS = true;
    EXPECT_TRUE(CamposFaltandoRecado(d, {3}).isEmpty());
    d.Recado.TIPO = 1;
    d.Recado.HORA = QTime();
    EXPECT_EQ(CamposFaltandoRecado(d, {3}), QStringList({"Hora"}));

    // "Para Todos" leaves no addressee behind.
    TDadosRecado t = RecadoPadrao({3}, agora);
    t.Recado.ASSUNTO = QStringLiteral("x");
    t.Recado.PARA = 4;
    t.Recado.TODOS = true;
    const qint32 ct = SalvaRecado(t);
    EXPECT_EQ(LeRecado(ct)->Recado.PARA, std::nullopt);
    EXPECT_EQ(LeRecado(ct)->TEXTO, QString());

    const qint32 de3 = grava(0, 3, 4, false);
    const qint32 para3 = grava(0, 4, 3, false);
    ASSERT_TRUE(AlteraUsuarioRecados(3, 9));
    EXPECT_EQ(LeRecado(de3)->Recado.DE, 9);
    ASSERT_TRUE(ApagaRecadosUsuario(9));
    EXPECT_FALSE(LeRecado(de3));
    EXPECT_TRUE(LeRecado(para3));
    // The list follows a deletion made through the window's path.
    ApagaRecado(para3);
    EXPECT_EQ(ListaRecados().LocalizaRecado(para3), nullptr);
    EXPECT_FALSE(LeRecado(para3));
}

// User codes start at 0: the first user writes, receives, changes and is
// reminded like any other, and a message nobody signed stays apart from theirs.
TEST_P(Recados, OPrimeiroUsuarioTemCodigoZero)
{
    const QDateTime agora(QDate(2026, 12, 14), QTime(9, 15, 42));
    TDadosRecado d = RecadoPadrao({0}, agora);
    ASSERT_EQ(d.Recado.DE, 0);
    d.Recado.ASSUNTO = QStringLiteral("Ligar para o contador");
    d.Recado.PARA = 0;
    EXPECT_TRUE(CamposFaltandoRecado(d, {0}).isEmpty());
    const qint32 paraSi = SalvaRecado(d);
    ASSERT_EQ(LeRecado(paraSi)->Recado.DE, 0);
    ASSERT_EQ(LeRecado(paraSi)->Recado.PARA, 0);

    const qint32 de0para4 = grava(0, 0, 4, false);
    const qint32 de4para0 = grava(0, 4, 0, false);
    const qint32 semAutor = grava(0, {}, 4, false);
    const qint32 de4para5 = grava(0, 4, 5, false);
    EXPECT_EQ(visiveis({0}), QList<int>({paraSi, de0para4, de4para0, semAutor}));
    EXPECT_EQ(visiveis({}), QList<int>({semAutor}));
    ASSERT_TRUE(CarregaRecados());
    EXPECT_TRUE(UsuarioPodeAlterarRecado(*ListaRecados().LocalizaRecado(de0para4), {0}));
    EXPECT_FALSE(UsuarioPodeAlterarRecado(*ListaRecados().LocalizaRecado(de0para4), {4}));
    EXPECT_FALSE(UsuarioPodeAlterarRecado(*ListaRecados().LocalizaRecado(de0para4), {}));
    EXPECT_FALSE(RecadoVisivel(*ListaRecados().LocalizaRecado(de4para5), {0}));
    EXPECT_TRUE(LembreteDoLeitor(*ListaRecados().LocalizaRecado(de4para0), {0}));
    EXPECT_FALSE(LembreteDoLeitor(*ListaRecados().LocalizaRecado(semAutor), {0}));

    // Leaving the program's users: the first user's messages move or go,
    // the unsigned one stays.
    ASSERT_TRUE(AlteraUsuarioRecados(0, 7));
    EXPECT_EQ(LeRecado(de0para4)->Recado.DE, 7);
    ASSERT_TRUE(ApagaRecadosUsuario(4));
    EXPECT_FALSE(LeRecado(de4para0));
    EXPECT_TRUE(LeRecado(semAutor));
    EXPECT_EQ(LeRecado(semAutor)->Recado.DE, std::nullopt);
}

TEST_P(Recados, LembreteAbreUmaVezMesmoComAtrasoReinicioERelogio)
{
    const QDate hoje(2026, 12, 14);
    const qint32 meu = grava(1, 3, 3, false, hoje, QTime(14, 30), true);
    const qint32 todos = grava(1, 5, {}, true, hoje, QTime(14, 30), true);
    grava(1, 3, 3, false, hoje.addDays(-1), QTime(14, 30), true);   // yesterday
    grava(0, 3, 3, false, hoje, QTime(14, 30), true);               // a message, not a reminder
    grava(1, 5, 6, false, hoje, QTime(14, 30), true);               // someone else's
    grava(1, 3, 3, false, hoje, QTime(14, 31), false);              // already shown
    ASSERT_TRUE(CarregaRecados());

    QDateTime agora(hoje, QTime(14, 29, 59, 900));
    TVerificaLembretes v;
    v.Agora = [&] { return agora; };
    const TLeitorRecados u3{3};
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);
    // The tick for 14:30:00 came late, at 14:30:01: one at a time, in list
    // order; the next check brings the other.
    agora = QDateTime(hoje, QTime(14, 30, 1, 200));
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), meu);
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), todos);
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);
    // The clock is put back over the minute: nothing opens twice.
    agora = QDateTime(hoje, QTime(14, 29, 50));
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);
    agora = QDateTime(hoje, QTime(14, 30, 0));
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);

    // A restart at 14:30:00 reads the table again: the one-user reminder
    // was marked there; only the one to all may open in the new run.
    ASSERT_TRUE(CarregaRecados());
    EXPECT_FALSE(ListaRecados().LocalizaRecado(meu)->LEMBRETE);
    TVerificaLembretes depois;
    depois.Agora = [&] { return agora; };
    EXPECT_EQ(depois.Verifica(ListaRecados(), u3), todos);
    // Nobody logged on: only reminders to all.
    TVerificaLembretes ninguem;
    ninguem.Agora = [&] { return agora; };
    EXPECT_EQ(ninguem.Verifica(ListaRecados(), {}), todos);
}

// The check started with the program at 16:30:00, but its first tick came at
// 16:31:40 (the messages window was opened at once and held it): what fell
// due since the start comes up, one at a time, each once; what fell due
// before the start does not.
TEST_P(Recados, LembreteVencidoAntesDoPrimeiroTiqueApareceUmaVez)
{
    const QDate hoje(2026, 12, 14);
    grava(1, 3, 3, false, hoje, QTime(16, 29, 59), true);   // before the start
    const qint32 meu = grava(1, 3, 3, false, hoje, QTime(16, 31), true);
    const qint32 todos = grava(1, 5, {}, true, hoje, QTime(16, 31, 20), true);
    const qint32 depois = grava(1, 3, 3, false, hoje, QTime(16, 45), true);
    ASSERT_TRUE(CarregaRecados());

    QDateTime agora(hoje, QTime(16, 30, 0, 300));
    TVerificaLembretes v;
    v.Agora = [&] { return agora; };
    v.Inicia();
    agora = QDateTime(hoje, QTime(16, 31, 40));
    const TLeitorRecados u3{3};
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), meu);
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), todos);
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);
    agora = QDateTime(hoje, QTime(16, 44, 59));
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);
    agora = QDateTime(hoje, QTime(16, 45));
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), depois);
    EXPECT_EQ(v.Verifica(ListaRecados(), u3), std::nullopt);
}

// The navigator's steps over what the reader sees, in code order, whatever
// order the list holds them in.
TEST_P(Recados, NavegadorPassaPelosRecadosDoLeitor)
{
    const qint32 c = grava(0, 3, 4, false);
    const qint32 outro = grava(0, 5, 6, false);   // not for reader 3
    const qint32 a = grava(0, 5, 3, false);
    const qint32 b = grava(0, 5, {}, true);
    ASSERT_TRUE(CarregaRecados());
    const TLeitorRecados u3{3};
    const struct {
        qint32 atual;
        int passo;
        std::optional<qint32> vai;
    } casos[] = {
        {c, -2, c},       {c, 1, a},       {a, -1, c},  {a, 1, b},  {b, 1, b},  {c, -1, c},
        {a, 2, b},        {0, 1, c},       {0, -1, c},  {0, 2, b},  {outro, 1, c},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.atual).arg(k.passo).toStdString());
        EXPECT_EQ(NavegaRecado(ListaRecados(), u3, k.atual, k.passo), k.vai);
    }
    // Nobody logged on sees only the one to all; a reader who sees nothing goes nowhere.
    EXPECT_EQ(NavegaRecado(ListaRecados(), {}, 0, 1), b);
    ListaRecados().Limpa();
    EXPECT_EQ(NavegaRecado(ListaRecados(), u3, 0, 1), std::nullopt);
}

// A check that fails at every tick (the table cannot be written) says so once,
// not once a second; once it works again, a new failure is told again.
TEST_P(Recados, FalhaDaVerificacaoAvisadaUmaVezEnquantoDura)
{
    const QDate hoje(2026, 12, 14);
    const qint32 meu = grava(1, 3, 3, false, hoje, QTime(14, 30), true);
    ASSERT_TRUE(CarregaRecados());
    QDateTime agora(hoje, QTime(14, 29, 59));
    TVerificaLembretes v;
    v.Agora = [&] { return agora; };
    v.Inicia();
    const TLeitorRecados u3{3};
    agora = QDateTime(hoje, QTime(14, 30));
    const auto falhas = [&] {
        return int(std::count_if(mensagens->shown().begin(), mensagens->shown().end(), [](const auto& m) {
            return m.text.startsWith(QStringLiteral("Erro ao verificar recados.\r\nErro: ")) && m.text.size() > 35
                && m.kind == MsgKind::Error;
        }));
    };
    TXQuery(QStringLiteral("ALTER TABLE RECADOS RENAME TO RECADOS_FORA")).exec();
    for (int tique = 0; tique < 3; ++tique)
        EXPECT_EQ(v.VerificaAvisando(ListaRecados(), u3), std::nullopt);
    EXPECT_EQ(falhas(), 1);
    TXQuery(QStringLiteral("ALTER TABLE RECADOS_FORA RENAME TO RECADOS")).exec();
    EXPECT_EQ(v.VerificaAvisando(ListaRecados(), u3), meu);
    EXPECT_EQ(falhas(), 1);

    // Another reminder, another failure: told again.
    const qint32 outro = grava(1, 3, 3, false, hoje, QTime(14, 31), true);
    ASSERT_TRUE(CarregaRecados());
    agora = QDateTime(hoje, QTime(14, 31));
    TXQuery(QStringLiteral("ALTER TABLE RECADOS RENAME TO RECADOS_FORA")).exec();
    EXPECT_EQ(v.VerificaAvisando(ListaRecados(), u3), std::nullopt);
    EXPECT_EQ(v.VerificaAvisando(ListaRecados(), u3), std::nullopt);
    EXPECT_EQ(falhas(), 2);
    TXQuery(QStringLiteral("ALTER TABLE RECADOS_FORA RENAME TO RECADOS")).exec();
    EXPECT_EQ(v.VerificaAvisando(ListaRecados(), u3), outro);
}

VEK_NOS_DOIS_MOTORES(Recados);

} // namespace recados_teste
