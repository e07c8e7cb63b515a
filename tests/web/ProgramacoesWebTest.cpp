// The programming screen through the dispatch: session, form token and
// rights, then each tab's ATUALIZAR, SALVAR and ENVIAR on the working copy,
// the live record and the web list (the link is a stand-in here; the
// simulated PBX test sends for real).
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "NumeracaoWeb.h"
#include "platform/Messages.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "web/DespachoWeb.h"
#include "web/TelasWeb.h"
#include "web/TelaProgramacoesAbaWeb.h"
#include "core/db/ValidaCampo.h"
#include "web/ListagemWeb.h"
#include "web/TelaProgramacoesWeb.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Campos = QList<QPair<QString, QString>>;

// Fixture that goes through the full dispatch. PROGRAMACOES is registered with its production
// rights, and the send is a lambda that counts attempts and can refuse with motivoRecusa. Users of
// categories 1 to 4 exist, and the session starts as category 1.
class ProgramacoesWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreparaNumeracaoWeb();
        // Both copies get four trunks and the programmer at index 0, so a tab behaves the same
        // whichever copy it reads.
        for (TRProgramacoes* p : {&Vek->Pabx.Programacoes, &ProgramacoesEdicao}) {
            p->fbNumTroncos = 4;
            p->fwProgramador = 0;
        }
        // The group and overflow limits that these tabs check against.
        Vek->Pabx.fbNumMaxGrupos = 8;
        Vek->Pabx.fbNumMaxRamaisGrupos = 12;
        Vek->Pabx.fbNumMaxTransbordos = 8;
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        // There is no desktop user, so rights come only from the session's user.
        UsuarioAtual = nullptr;
        for (int categoria = 1; categoria <= 4; ++categoria) {
            auto u = std::make_unique<TUsuario>();
            u->Codigo = categoria;
            u->Login = QStringLiteral("cat%1").arg(categoria);
            u->Categoria = quint8(categoria);
            u->Tipo = 1;
            ListaUsuarios->AdicionaUsuario(std::move(u));
        }
        DefineConversorRamal(RamalFisicoOuNada);
        // Rights are taken from the real screen table, so the tests check the rights the server
        // uses.
        const auto telas = TelasServidorWeb();
        const auto programacoes = std::find_if(telas.cbegin(), telas.cend(),
                                               [](const TTelaWeb& t) { return t.Nome == "PROGRAMACOES"; });
        ASSERT_NE(programacoes, telas.cend());
        despacho.Registra(QStringLiteral("PROGRAMACOES"), programacoes->Direitos, [this](TRequisicaoWeb& r) {
            ProcessaProgramacoesWeb(r, {Vek->Pabx, ProgramacoesEdicao,
                                        [this](QString& motivo) {
                                            ++envios;
                                            if (!linkNoAr)
                                                motivo = motivoRecusa;
                                            return linkNoAr;
                                        },
                                        [this] { ++editorAtualizado; }});
        });
        ListaProgramacoesWeb.LimpaLista();
        entra(1);
    }
    void TearDown() override
    {
        ListaProgramacoesWeb.LimpaLista();
        // Nothing a web request did may show a box on the desktop.
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(" | ").toStdString();
    }

    void entra(int codigo)
    {
        // A new session for that user. Its CSRF token must accompany each form.
        token = sessoes.Cria(*ListaUsuarios->LocalizaCodigo(codigo));
        csrf = sessoes.Localiza(token)->Csrf;
    }
    QString posta(const QString& guia, const QString& acao, const Campos& campos, bool comCsrf = true)
    {
        // comCsrf false leaves the token out, to exercise the dispatcher's refusal.
        QByteArray corpo = "TELA=PROGRAMACOES&GUIA=" + guia.toUtf8() + "&ACAO=" + acao.toUtf8();
        if (comCsrf)
            corpo += "&CSRF=" + csrf;
        for (const auto& [nome, valor] : campos)
            corpo += "&" + nome.toUtf8() + "=" + QUrl::toPercentEncoding(valor);
        // Passes through the whole dispatch with the session token and a client address. Only the
        // page text is returned.
        return despacho.Processa({corpo, token, QStringLiteral("10.0.0.1")}).Pagina;
    }
    // Page lines end in CR LF. Matching the line plus "\r\n" keeps it from also matching a longer
    // line that starts the same way.
    static bool contem(const QString& pagina, const QString& linha) { return pagina.contains(linha + "\r\n"); }
    // The codes of the queued web packets, in queue order.
    static QList<quint8> codigosWeb()
    {
        QList<quint8> r;
        for (int i = 0; i < ListaProgramacoesWeb.Count(); ++i)
            r << ListaProgramacoesWeb.PegaProgramacao(i)->Codigo;
        return r;
    }
    TRProgramacoes& ed() { return ProgramacoesEdicao; }
    TRProgramacoes& vivo() { return Vek->Pabx.Programacoes; }

    // The fields of the general tab as the page posts them.
    static Campos gerais()
    {
        // Tests edit these fields by position (0 eSenha, 3 eSenhaExterna, 10 eTempoLoop), so
        // reordering the list breaks them.
        return {{"eSenha", "1234"},          {"eProgramador", "210"},       {"cmbMusica", "Externa"},
                {"eSenhaExterna", ""},       {"eTempoExterna", "60"},       {"leRamalSindico", ""},
                {"leEnlaces", "4"},          {"leFlashExterno", "300"},     {"cmbTipoAtendedor", "Geral"},
                {"eAtendedor", "211"},       {"eTempoLoop", "750"},         {"eSigameExterno", ""},
                {"eTempoInterface", "900"},  {"meNotInicial", "22:15"},     {"meNotFinal", "06:40"},
                {"leAlerta", ""},            {"ckbEfetuadas", "1"},         {"ckbInternas", "1"}};
    }

    // Captures desktop message boxes, which TearDown requires to be empty.
    ScriptedMessages mensagens;
    QTemporaryDir pasta;
    VekScope vek{pasta.filePath(QStringLiteral("Vek.ini"))};
    UsuariosScope usuarios;
    TSessoesWeb sessoes;
    TFreioLogin freio;
    TModelosWeb modelos;
    // Takes sessions, brake and templates by reference. It is declared after them, so they are
    // built first.
    TDespachoWeb despacho{sessoes, freio, modelos};
    QByteArray token, csrf;
    bool linkNoAr = true;
    QString motivoRecusa = QStringLiteral("O servidor está desconectado.");
    int envios = 0;
    int editorAtualizado = 0;
};

TEST_F(ProgramacoesWebTest, DireitosPorCategoriaEFormulario)
{
    struct Caso {
        int categoria;
        const char* acao;
        bool aceita;
    };
    // Category 1 may read and save; 2 may only read; 3 and 4 may do neither.
    const Caso casos[] = {
        {1, "ATUALIZAR", true}, {1, "SALVAR", true},   {2, "ATUALIZAR", true}, {2, "SALVAR", false},
        {2, "ENVIAR", false},   {3, "ATUALIZAR", false}, {4, "ATUALIZAR", false}, {4, "SALVAR", false},
    };
    for (const Caso& c : casos) {
        // A snapshot taken before each request shows that a refused request leaves the working
        // copy untouched.
        const TRProgramacoes antes = ed();
        entra(c.categoria);
        Campos campos = gerais();
        // A valid loop time that differs from the stored one, so an accepted SALVAR would differ
        // from antes.
        campos[10].second = QStringLiteral("1500");   // eTempoLoop
        const QString p = posta(QStringLiteral("GERAIS"), QString::fromLatin1(c.acao), campos);
        EXPECT_EQ(!p.contains(MsgAcaoNegada), c.aceita) << c.categoria << c.acao << p.toStdString();
        if (!c.aceita)
            EXPECT_EQ(ed(), antes) << c.categoria << c.acao;
    }
    // The ENVIAR case for category 2 is refused before the send callback is reached.
    EXPECT_EQ(envios, 0);
    // A form without its token changes nothing.
    entra(1);
    const TRProgramacoes antes = ed();
    // Without its token, the form gets MsgCsrf and the working copy is as before.
    const QString p = posta(QStringLiteral("GERAIS"), QStringLiteral("SALVAR"), gerais(), false);
    EXPECT_TRUE(p.contains(TDespachoWeb::MsgCsrf)) << p.toStdString();
    EXPECT_EQ(ed(), antes);
}

TEST_F(ProgramacoesWebTest, GeraisLeGuardaEEnvia)
{
    // Night times are set directly, so ATUALIZAR must show them as hh:mm.
    ed().fbHoraInicial = 22;
    ed().fbMinInicial = 15;
    ed().fbHoraFinal = 6;
    ed().fbMinFinal = 40;
    ed().fsSigameExterno = QStringLiteral("0219999");
    QString p = posta(QStringLiteral("GERAIS"), QStringLiteral("ATUALIZAR"), {{"cmbTipoAtendedor", "Geral"}});
    EXPECT_TRUE(contem(p, "lkForm = top.fraMain.fraDados.document.frmProgramacoes;"));
    EXPECT_TRUE(contem(p, "lkForm.meNotInicial.value = \"22:15\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.meNotFinal.value = \"06:40\";"));
    EXPECT_TRUE(contem(p, "lkForm.eSigameExterno.value = \"0219999\";"));
    EXPECT_TRUE(contem(p, "lkForm.eTroncos.value = \"4\";"));
    // Matched with the two spaces the screen emits after "=".
    EXPECT_TRUE(contem(p, "lkForm.ckbRecebidas.checked =  false;"));

    // Two refusals are both reported; the fields that pass are stored.
    Campos campos = gerais();
    // Two refusals: a letter in the password, and a loop of 150, below the minimum of 200.
    campos[0].second = QStringLiteral("12a4");    // eSenha
    campos[10].second = QStringLiteral("150");    // eTempoLoop
    const quint16 loopAntes = ed().fwTempoLoop;
    p = posta(QStringLiteral("GERAIS"), QStringLiteral("SALVAR"), campos);
    EXPECT_TRUE(p.contains("Erro nas programações.<br><br>Erro: Erro ao salvar as programações gerais.<br>Motivo(s):"))
        << p.toStdString();
    EXPECT_TRUE(p.contains("O valor do campo Senha")) << p.toStdString();
    EXPECT_TRUE(p.contains("O valor do campo Tempo de Loop precisa ser maior ou igual a 200!"));
    // The refused fields keep their old values while the others are stored: interface 900,
    // answering extension "211" as index 11 by day and by night, and music "Externa" as 1.
    EXPECT_EQ(ed().fwTempoLoop, loopAntes);
    EXPECT_EQ(ed().fwTempoInterface, 900);
    EXPECT_EQ(ed().fwAtendedor, 11);
    EXPECT_EQ(ed().fwAtendedorNoturno, 11);
    EXPECT_EQ(ed().fbMusica, 1);
    EXPECT_EQ(editorAtualizado, 0);

    // Sent: the sixteen builders' packets in their order, the live record
    // takes what went, the browser is told to wait.
    p = posta(QStringLiteral("GERAIS"), QStringLiteral("ENVIAR"), gerais());
    // The exact order of the queued packets: code 4 appears twice and 6 four times, following the
    // builders' order.
    EXPECT_EQ(codigosWeb(), (QList<quint8>{1, 3, 5, 8, 16, 18, 4, 22, 23, 4, 9, 17, 19, 21, 25, 6, 6, 6, 6}));
    // The live record changes only through ENVIAR.
    EXPECT_EQ(vivo().fwTempoLoop, 750);
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(editorAtualizado, 1);
    EXPECT_TRUE(p.contains("alert('Operação Concluída!\\n\\nAguarde alguns instantes para as programações serem "
                           "enviadas ao PABX.');\r\n"))
        << p.toStdString();
    // ENVIAR also refreshes the form with the sent values.
    EXPECT_TRUE(contem(p, "lkForm.eTempoLoop.value = \"750\";"));
}

TEST_F(ProgramacoesWebTest, EnvioRecusadoNaoDeixaNadaNaFila)
{
    // The link down: nothing stays queued and the live record is as before.
    linkNoAr = false;
    // A snapshot of the live record, which a refused send must not change.
    const TRProgramacoes vivoAntes = vivo();
    QString p = posta(QStringLiteral("GERAIS"), QStringLiteral("ENVIAR"), gerais());
    EXPECT_TRUE(p.contains("Erro nas programações.<br><br>Erro: Erro ao enviar as programações gerais.<br>Motivo(s):"
                           "O servidor está desconectado."))
        << p.toStdString();
    EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());
    EXPECT_EQ(vivo(), vivoAntes);
    EXPECT_EQ(ed().fwTempoLoop, 750);   // SALVAR's part stays in the working copy

    // A packet the queue refuses (here: a user without the right to change,
    // handed straight to the screen) names the refusal and sends nothing.
    linkNoAr = true;
    envios = 0;
    TUsuario supervisor = *ListaUsuarios->LocalizaCodigo(2);
    // Makes the supervisor the current user for the queue's own rights check. Calling the screen
    // directly skips the dispatcher, so the refusal must come from that check.
    DefinePermissoes(&supervisor);
    TRequisicaoWeb r;
    r.Itens = TItensWeb::Le("GUIA=TRONCOS&ACAO=ENVIAR&eTroncoAtual=2&cmbCategoriaTronco=Somente+Sainte");
    r.Usuario = &supervisor;
    r.Modelos = &modelos;
    try {
        // The send callback counts if reached; envios must stay 0.
        ProcessaProgramacoesWeb(r, {Vek->Pabx, ProgramacoesEdicao, [this](QString&) { return ++envios, true; }, {}});
        ADD_FAILURE() << "enviado: " << r.Resposta.toStdString();
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.startsWith("Erro nas programações.\r\n\r\nErro: Erro ao enviar as programações dos troncos."))
            << m.toStdString();
        EXPECT_TRUE(m.contains(MsgAcaoNegada)) << m.toStdString();
    }
    EXPECT_EQ(envios, 0);
    EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());
    EXPECT_EQ(vivo(), vivoAntes);
}

// The programming password reaches no browser, whether its user may change
// it or only look; a form sent with the field untouched keeps it, a typed one
// replaces it.
TEST_F(ProgramacoesWebTest, ASenhaDeProgramacaoNaoVaiAoNavegador)
{
    // Both copies hold 9587, so the check covers either source.
    ed().fwSenha = vivo().fwSenha = 9587;
    for (const int categoria : {1, 2}) {
        entra(categoria);
        const QString p = posta(QStringLiteral("GERAIS"), QStringLiteral("ATUALIZAR"), {{"cmbTipoAtendedor", "Geral"}});
        EXPECT_TRUE(contem(p, "lkForm.eTempoLoop.value = \"" + QString::number(ed().fwTempoLoop) + "\";"))
            << categoria << p.toStdString();
        EXPECT_FALSE(p.contains("9587")) << categoria << p.toStdString();
    }
    entra(1);
    Campos campos = gerais();
    campos[0].second.clear();   // eSenha, untouched
    QString p = posta(QStringLiteral("GERAIS"), QStringLiteral("SALVAR"), campos);
    // An empty eSenha is no error, and the stored 9587 is kept.
    EXPECT_FALSE(p.contains("Erro")) << p.toStdString();
    EXPECT_EQ(ed().fwSenha, 9587);
    EXPECT_FALSE(p.contains("9587")) << p.toStdString();
    campos[0].second = QStringLiteral("1234");
    posta(QStringLiteral("GERAIS"), QStringLiteral("SALVAR"), campos);
    EXPECT_EQ(ed().fwSenha, 1234);
}

// Every other password of the screen reaches no browser either. One who may
// only look gets the field empty; one who may change it gets a placeholder
// while a password is stored, and empty while none is. The placeholder posted
// back keeps the stored password (also through ENVIAR), typed digits replace
// it, and an empty field clears it where empty means "no password" (the
// extension's password may not be empty).
TEST_F(ProgramacoesWebTest, SenhasNaoVaoAoNavegador)
{
    Campos gravaGerais = gerais();
    gravaGerais[0].second.clear();   // the programming password, untouched
    struct Caso {
        const char* guia;
        Campos leitura;
        Campos gravacao;
        const char* campo;
        // Returns a reference into the given record, so one case both sets and reads either copy.
        quint16& (*senha)(TRProgramacoes&);
        int nenhuma;   // stored when cleared; -1: empty is refused
    };
    // Three password fields. External access turns an empty field into 0; extension 11 refuses an
    // empty field; private-code entry 4 is row 1 of page 1 at three rows per page (1×3+1 = 4) and
    // turns an empty field into 0xFFFF.
    const Caso casos[] = {
        {"GERAIS", {{"cmbTipoAtendedor", "Geral"}}, gravaGerais, "eSenhaExterna",
         [](TRProgramacoes& e) -> quint16& { return e.fwSenhaTco; }, 0},
        {"PORT_RAMAIS",
         {{"PAGINA_PORT", "3"}, {"PAGINA_RML", "11"}},
         {{"PAGINA_PORT", "3"}, {"PAGINA_RML", "11"}, {"leBloco", "07"}, {"leTempoFech1", "1500"},
          {"leTempoFech2", "900"}, {"cmbDesvio", "Desativado"}, {"cmbDespertador", "Desativado"}},
         "lbeSenha", [](TRProgramacoes& e) -> quint16& { return e.Ramais[11].fwSenha; }, -1},
        {"TABELAS",
         {{"TIPO", "SENHA"}, {"NUM_LINHAS", "3"}, {"PAGINA_SENHA", "1"}, {"NUM_MAX_PAGINAS_SENHA", "34"}},
         {{"NUM_LINHAS", "3"}, {"PAGINA_OP", "0"}, {"PAGINA_ESP", "0"}, {"PAGINA_PREF", "0"}, {"PAGINA_SENHA", "1"},
          {"eNome1", "Zelador"}},
         "eSenha1", [](TRProgramacoes& e) -> quint16& { return e.Usuarios[4].fwSenha; }, 0xFFFF},
    };
    for (const Caso& c : casos) {
        const QString guia = QString::fromLatin1(c.guia);
        const QString campo = QString::fromLatin1(c.campo);
        const auto linha = [&](const char* valor) {
            return "lkForm." + campo + ".value = \"" + QString::fromLatin1(valor) + "\";";
        };
        const auto salva = [&](const QString& acao, const QString& valor) {
            Campos campos = c.gravacao;
            // The field is removed from the base set and added again, so the password is posted
            // exactly once.
            campos.removeIf([&](const auto& item) { return item.first == campo; });
            campos << qMakePair(campo, valor);
            return posta(guia, acao, campos);
        };
        c.senha(ed()) = c.senha(vivo()) = 9361;
        for (const int categoria : {2, 1}) {
            entra(categoria);
            const QString p = posta(guia, QStringLiteral("ATUALIZAR"), c.leitura);
            EXPECT_FALSE(p.contains("9361")) << c.campo << categoria << p.toStdString();
            // Category 1 gets the "****" placeholder, while category 2 gets an empty field.
            EXPECT_TRUE(contem(p, linha(categoria == 1 ? "****" : ""))) << c.campo << categoria << p.toStdString();
        }
        // The placeholder posted back keeps the stored 9361.
        QString p = salva(QStringLiteral("SALVAR"), QStringLiteral("****"));
        EXPECT_FALSE(p.contains("Erro")) << c.campo << p.toStdString();
        EXPECT_FALSE(p.contains("9361")) << c.campo << p.toStdString();
        EXPECT_EQ(c.senha(ed()), 9361) << c.campo;
        // The name posted on the same page is still stored.
        if (guia == "TABELAS")
            EXPECT_EQ(ed().Usuarios[4].fsNome.texto(), "Zelador");

        salva(QStringLiteral("SALVAR"), QStringLiteral("2580"));
        EXPECT_EQ(c.senha(ed()), 2580) << c.campo;
        // A letter is refused, and the previous 2580 stays.
        p = salva(QStringLiteral("SALVAR"), QStringLiteral("25a0"));
        EXPECT_TRUE(p.contains("O valor do campo Senha")) << c.campo << p.toStdString();
        EXPECT_EQ(c.senha(ed()), 2580) << c.campo;

        salva(QStringLiteral("SALVAR"), QStringLiteral("2580"));
        // Clears the queue so that ENVIAR starts from empty. A placeholder sent through ENVIAR
        // must still put 2580 into the live record.
        ListaProgramacoesWeb.LimpaLista();
        p = salva(QStringLiteral("ENVIAR"), QStringLiteral("****"));
        EXPECT_TRUE(p.contains("Operação Concluída!")) << c.campo << p.toStdString();
        EXPECT_EQ(c.senha(vivo()), 2580) << c.campo;

        p = salva(QStringLiteral("SALVAR"), QString());
        if (c.nenhuma < 0) {
            EXPECT_TRUE(p.contains("O valor do campo Senha não pode ser vazio.")) << c.campo << p.toStdString();
            EXPECT_EQ(c.senha(ed()), 2580) << c.campo;
            continue;
        }
        EXPECT_EQ(c.senha(ed()), c.nenhuma) << c.campo;
        // Once cleared, ATUALIZAR shows an empty field, not the placeholder.
        p = posta(guia, QStringLiteral("ATUALIZAR"), c.leitura);
        EXPECT_TRUE(contem(p, linha(""))) << c.campo << p.toStdString();
    }
    // 9999 turns external access on as any other password: a form sent
    // untouched keeps it instead of turning access off.
    ed().fwSenhaTco = 9999;
    EXPECT_TRUE(contem(posta(QStringLiteral("GERAIS"), QStringLiteral("ATUALIZAR"), casos[0].leitura),
                       "lkForm.eSenhaExterna.value = \"****\";"));
    // Position 3 is eSenhaExterna.
    gravaGerais[3].second = QStringLiteral("****");   // eSenhaExterna
    posta(QStringLiteral("GERAIS"), QStringLiteral("SALVAR"), gravaGerais);
    EXPECT_EQ(ed().fwSenhaTco, 9999);
}

// The link down or busy: each tab's ENVIAR answers with its own sending
// failure in front of the reason, and queues nothing.
TEST_F(ProgramacoesWebTest, EnvioRecusadoComOTextoDeCadaGuia)
{
    const struct {
        const char* guia;
        Campos campos;
        const char* falha;
    } guias[] = {
        {"GERAIS", gerais(), "Erro ao enviar as programações gerais."},
        {"ACESSORIOS", {{"NUM_CAMERAS", "0"}}, "Erro ao enviar as programações de acessórios."},
        {"TRONCOS", {{"eTroncoAtual", "1"}, {"cmbCategoriaTronco", "Somente Sainte"}},
         "Erro ao enviar as programações dos troncos."},
        {"GRUPOS", {{"eGrupoAtual", "62"}, {"cmbTipoGrupo", "Sequencial"}, {"eRamal0", "211"}},
         "Erro ao enviar as programações dos grupos."},
        {"TRANSBORDO", {{"cmbFilaTransbordo", "Fila Geral"}, {"eNumToquesTrans", "3"}, {"eRamal0", "210"}},
         "Erro ao enviar as programações transbordo."},
        {"RAMAIS",
         {{"RAMAL_ATUAL", "13"}, {"cmbTipoCatRamal", "Geral"}, {"cmbCategoriaRamal", "Ligações DDD"},
          {"eSubRotas", "01,02,"}, {"cmbHotLine", "Nenhum"}, {"eRamalFlexivel", "213"}, {"eTempoFlash", "250"}},
         "Erro ao enviar as programações dos ramais."},
        {"PORT_RAMAIS", {{"PAGINA_PORT", "3"}, {"PAGINA_RML", "11"}, {"leBloco", "07"}, {"leTempoFech1", "1500"},
                         {"leTempoFech2", "900"}, {"meDespertador", "07:30"}, {"lbeSenha", "4321"}},
         "Erro ao enviar as programações porteiros/ramais."},
        {"PLANO", {{"NUM_LINHAS", "1"}, {"PAGINA", "0"}, {"eLogico0", ed().fsNumeracao[0]}, {"eNome0", "N0"}},
         "Erro ao enviar as programações gerais."},
        {"TABELAS", {{"NUM_LINHAS", "3"}, {"PAGINA_OP", "0"}, {"PAGINA_ESP", "0"}, {"PAGINA_PREF", "0"},
                     {"PAGINA_SENHA", "0"}},
         "Erro ao enviar as programações gerais."},
        {"ENC_CALL", {{"PAGINA", "0"}, {"NUM_MAX_LINHAS", "5"}, {"PAGINA_ENC", "0"}, {"PAGINA_CALL", "0"}},
         "Erro ao enviar as programações de encaminhamento e call back."},
    };
    // The link is down for the whole loop. The second reason holds a CR LF, which must also become
    // <br>.
    linkNoAr = false;
    for (const QString& motivo : {QStringLiteral("O servidor está desconectado."),
                                  QStringLiteral("O servidor está ocupado no momento\r\nAguarde alguns segundos e tente "
                                                 "novamente.")}) {
        motivoRecusa = motivo;
        for (const auto& g : guias) {
            const QString p = posta(QString::fromLatin1(g.guia), QStringLiteral("ENVIAR"), g.campos);
            QString esperado = QStringLiteral("Erro nas programações.\r\n\r\nErro: ") + QString::fromUtf8(g.falha)
                               + QStringLiteral("\r\nMotivo(s):") + motivo;
            // The dispatched page turns each CR LF of the message into <br>.
            esperado.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
            EXPECT_TRUE(p.contains(esperado)) << g.guia << "\n" << p.toStdString();
            EXPECT_TRUE(ListaProgramacoesWeb.isEmpty()) << g.guia;
        }
    }
}

TEST_F(ProgramacoesWebTest, AcessoriosPlacasEVideo)
{
    ed().fbNumPlacaVoz = 2;
    posta(QStringLiteral("ACESSORIOS"), QStringLiteral("SALVAR"), {{"NUM_CAMERAS", "0"}});
    // A save without leNumPlacas leaves the voice boards at 0.
    EXPECT_EQ(ed().fbNumPlacaVoz, 0);

    // A sampling time of 300 is refused, and nothing else of the tab is stored: boards, cameras
    // and sampling all stay.
    QString p = posta(QStringLiteral("ACESSORIOS"), QStringLiteral("SALVAR"),
                      {{"leNumPlacas", "0"}, {"leTempoAmostragem", "300"}, {"NUM_CAMERAS", "4"}});
    EXPECT_TRUE(p.contains("Valor do campo Tempo de Amostragem está incorreto.")) << p.toStdString();
    EXPECT_EQ(ed().fbNumPlacas, 0);
    EXPECT_EQ(ed().fbNumCameras, 0);
    EXPECT_NE(ed().fbTempoAmostragem, 300);

    // A negative count is no count.
    p = posta(QStringLiteral("ACESSORIOS"), QStringLiteral("SALVAR"), {{"leNumPlacas", "-1"}, {"NUM_CAMERAS", "0"}});
    EXPECT_TRUE(p.contains("O valor do campo Número de Placas não pode ser negativo.")) << p.toStdString();
    EXPECT_EQ(ed().fbNumPlacas, 0);

    // With video, the camera rows; an unknown extension stops them.
    ed().fbNumPlacas = 1;
    ed().fbNumCameras = 4;
    ed().Ramais[11].fbCamera = 2;
    ed().fsDescricaoCamera[1] = QStringLiteral("Portão \"</script>");
    ed().foCameraAtiva[1] = 1;
    // NUM_CAMERAS 99 from the browser adds no rows: the stored four cameras limit them, so no
    // eNumero40 appears.
    p = posta(QStringLiteral("ACESSORIOS"), QStringLiteral("ATUALIZAR"), {{"NUM_CAMERAS", "99"}});
    EXPECT_TRUE(contem(p, "lkForm.eRamal2.value = \"211\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.eDescricao1.value = \"Portão \\\"\\u003c/script\\u003e\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.ckbAtivar1.checked = true;"));
    EXPECT_FALSE(p.contains("eNumero40")) << "more rows than cameras";
    // Extension 999 is unknown. "Hall" is stored in both copies while "Garagem" is not.
    p = posta(QStringLiteral("ACESSORIOS"), QStringLiteral("SALVAR"),
              {{"leNumPlacas", "1"}, {"NUM_CAMERAS", "4"}, {"eRamal0", "210"}, {"eDescricao0", "Hall"},
               {"eRamal1", "999"}, {"eDescricao1", "Garagem"}});
    EXPECT_TRUE(p.contains("Vídeo - Ramal 999 inesistente!")) << p.toStdString();
    EXPECT_EQ(ed().Ramais[10].fbCamera, 0);
    EXPECT_EQ(ed().fsDescricaoCamera[0].texto(), "Hall");
    EXPECT_EQ(vivo().fsDescricaoCamera[0].texto(), "Hall");
    EXPECT_NE(ed().fsDescricaoCamera[1].texto(), "Garagem");
}

TEST_F(ProgramacoesWebTest, TroncosUmOuTodosENumerosForaDoLimite)
{
    // ckbProgTodosTroncos applies the posted settings to all four configured trunks. Troncos[4],
    // past fbNumTroncos, is untouched.
    QString p = posta(QStringLiteral("TRONCOS"), QStringLiteral("SALVAR"),
                      {{"eTroncoAtual", "1"}, {"ckbProgTodosTroncos", "1"}, {"eDescricaoLinha", "Linha 'A'"},
                       {"eNumeroLinha", "33334444"}, {"cmbCategoriaTronco", "Somente Sainte"},
                       {"ckbMultifrequencial", "1"}});
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(ed().Troncos[t].fsDescricao.texto(), "Linha 'A'") << t;
        EXPECT_EQ(vivo().Troncos[t].fsDescricao.texto(), "Linha 'A'") << t;
        EXPECT_EQ(ed().Troncos[t].fsNumeroLinha.texto(), "33334444") << t;
        EXPECT_TRUE(ed().Troncos[t].fbSainte && !ed().Troncos[t].fbEntrante && ed().Troncos[t].fbMultifrequencial);
    }
    EXPECT_FALSE(ed().Troncos[4].fsDescricao.texto() == "Linha 'A'");
    // "Somente Sainte" is index 3, and it leaves the trunk outgoing only.
    EXPECT_TRUE(contem(p, "lkForm.cmbCategoriaTronco.selectedIndex = 3;")) << p.toStdString();
    // Either escaping of the single quotes is accepted.
    EXPECT_TRUE(contem(p, "lkForm.eDescricaoLinha.value = \"Linha \\u0027A\\u0027\";")
                || contem(p, "lkForm.eDescricaoLinha.value = \"Linha \\'A\\'\";"))
        << p.toStdString();

    const TRProgramacoes antes = ed();
    // Trunks 1 to 4 are valid. Each of these values fails the save and leaves the copy unchanged.
    for (const char* t : {"0", "5", "17", "-1", "x"}) {
        p = posta(QStringLiteral("TRONCOS"), QStringLiteral("SALVAR"),
                  {{"eTroncoAtual", t}, {"eDescricaoLinha", "fora"}});
        EXPECT_TRUE(p.contains("Erro ao salvar as programações dos troncos.")) << t << p.toStdString();
        EXPECT_EQ(ed(), antes) << t;
    }
    // With no trunks configured, ATUALIZAR says there are none.
    ed().fbNumTroncos = 0;
    p = posta(QStringLiteral("TRONCOS"), QStringLiteral("ATUALIZAR"), {{"eTroncoAtual", "1"}});
    EXPECT_TRUE(p.contains("Essa central não possui troncos a serem configurados")) << p.toStdString();
}

TEST_F(ProgramacoesWebTest, GruposMembros)
{
    struct Caso {
        QStringList membros;
        QList<quint16> esperado;   // the first three positions
        int tamanho;
        const char* motivo;
    };
    // A gap ends the members: 211 after an empty slot is dropped, and the rest is set to 0xFFFF. A
    // repeated member refuses the whole list. An unknown member leaves its own slot unwritten,
    // while the valid ones are stored with size 2.
    const Caso casos[] = {
        {{"210", "", "211"}, {10, 0xFFFF, 0xFFFF}, 1, nullptr},
        {{"210", "211", ""}, {10, 11, 0xFFFF}, 2, nullptr},
        {{"210", "211", "210"}, {0xAAAA, 0xAAAA, 0xAAAA}, 0, " A configuração possui ramais repetidos."},
        {{"210", "999", "211"}, {10, 0xAAAA, 11}, 2, "O valor do campo Ramal"},
    };
    for (const Caso& c : casos) {
        TRGrupo& g = ed().Grupos[1];
        g = TRGrupo{};
        // The 0xAAAA fill shows which positions a save wrote.
        g.fwRamal.fill(0xAAAA);
        Campos campos{{"eGrupoAtual", "62"}, {"eDescricaoGrupo", "Recepção"}, {"cmbTipoGrupo", "Distribuidor"}};
        for (int i = 0; i < c.membros.size(); ++i)
            campos.append({QStringLiteral("eRamal%1").arg(i), c.membros[i]});
        const QString p = posta(QStringLiteral("GRUPOS"), QStringLiteral("SALVAR"), campos);
        EXPECT_EQ(p.contains("Erro ao salvar as programações dos grupos."), c.motivo != nullptr) << p.toStdString();
        if (c.motivo)
            EXPECT_TRUE(p.contains(QString::fromUtf8(c.motivo))) << p.toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g.fwRamal[i], c.esperado[i]) << c.membros.join(",").toStdString() << " " << i;
        EXPECT_EQ(g.fbTamanho, c.tamanho) << c.membros.join(",").toStdString();
        // The type "Distribuidor" is stored as 2 even when the members are refused, and the
        // description reaches the live record.
        EXPECT_EQ(g.fbTipo, 2);
        EXPECT_EQ(vivo().Grupos[1].fsDescricao.texto(), "Recepção");
    }
    // Groups 61 to 68 are valid; 60, 69 and 0 are not.
    for (const char* g : {"60", "69", "0"}) {
        const QString p = posta(QStringLiteral("GRUPOS"), QStringLiteral("ATUALIZAR"), {{"eGrupoAtual", g}});
        EXPECT_TRUE(p.contains("eGrupoAtual fora do limite (61 a 68)")) << g << p.toStdString();
    }
    posta(QStringLiteral("GRUPOS"), QStringLiteral("ENVIAR"), {{"eGrupoAtual", "62"}, {"cmbTipoGrupo", "Sequencial"},
                                                               {"eRamal0", "211"}});
    // One member sent gives codes 80 and 81, and the live record takes the member.
    EXPECT_EQ(codigosWeb(), (QList<quint8>{80, 81}));
    EXPECT_EQ(vivo().Grupos[1].fwRamal[0], 11);
    // Sent emptied, the group is cleared in the PBX; sent empty again, nothing goes.
    for (const QList<quint8>& esperado : {QList<quint8>{80}, QList<quint8>{}}) {
        ListaProgramacoesWeb.LimpaLista();
        posta(QStringLiteral("GRUPOS"), QStringLiteral("ENVIAR"), {{"eGrupoAtual", "62"}, {"cmbTipoGrupo", "Sequencial"}});
        EXPECT_EQ(codigosWeb(), esperado);
        EXPECT_EQ(vivo().Grupos[1].fbTamanho, 0);
    }
}

TEST_F(ProgramacoesWebTest, TransbordoFilas)
{
    // Gaps are packed; an unknown member is refused by name.
    QString p = posta(QStringLiteral("TRANSBORDO"), QStringLiteral("SALVAR"),
                      {{"cmbFilaTransbordo", "Fila Geral"}, {"eNumToquesTrans", "3"}, {"ckbTransbordoBip", "1"},
                       {"eRamal0", "210"}, {"eRamal1", ""}, {"eRamal2", "211"}});
    // The empty eRamal1 is packed out: 210 and 211, then FimFila ends the queue.
    EXPECT_EQ(ed().fwFila[0], 10);
    EXPECT_EQ(ed().fwFila[1], 11);
    EXPECT_EQ(ed().fwFila[2], Pabx::FimFila);
    // The general queue is copied into every trunk's queue.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(ed().Troncos[t].fwFila, ed().fwFila) << t;
    EXPECT_EQ(ed().fbTipoTransbordo, 1);
    // This tab writes numbers unquoted in its script.
    EXPECT_TRUE(contem(p, "lkForm.eRamal0.value = 210;")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.eNumToquesTrans.value = 3;"));

    // One trunk's queue changed: the general queue no longer shows.
    posta(QStringLiteral("TRANSBORDO"), QStringLiteral("SALVAR"),
          {{"cmbFilaTransbordo", "Fila Troncos"}, {"ckbTronco", "2"}, {"eNumToquesTrans", "3"}, {"eRamal0", "211"}});
    EXPECT_EQ(ed().Troncos[2].fwFila[0], 11);
    EXPECT_EQ(ed().fwFila[0], 10);
    p = posta(QStringLiteral("TRANSBORDO"), QStringLiteral("ATUALIZAR"), {{"cmbFilaTransbordo", "Fila Geral"}});
    // Once trunk queues differ, the general view shows an empty row and no ring count.
    EXPECT_TRUE(contem(p, "lkForm.eRamal0.value = \"\";")) << p.toStdString();
    EXPECT_FALSE(p.contains("eNumToquesTrans")) << p.toStdString();

    const TRProgramacoes antes = ed();
    // 1000 rings and the unknown 299 are both reported, and the queue is unchanged.
    p = posta(QStringLiteral("TRANSBORDO"), QStringLiteral("SALVAR"),
              {{"cmbFilaTransbordo", "Fila Porteiro\\Interface"}, {"eNumToquesTrans", "1000"}, {"eRamal0", "299"}});
    EXPECT_TRUE(p.contains("Número de toques inválido!")) << p.toStdString();
    EXPECT_TRUE(p.contains("Ramal\\Grupo 299 inesistente!")) << p.toStdString();
    EXPECT_EQ(ed().fwFila, antes.fwFila);
    p = posta(QStringLiteral("TRANSBORDO"), QStringLiteral("SALVAR"),
              {{"cmbFilaTransbordo", "Fila Troncos"}, {"ckbTronco", "4"}, {"eNumToquesTrans", "2"}});
    // With four trunks, the checkbox must be 0 to 3.
    EXPECT_TRUE(p.contains("ckbTronco fora do limite (0 a 3)")) << p.toStdString();
}

TEST_F(ProgramacoesWebTest, RamaisRegras)
{
    // Builds a full valid base for the extension, then overrides fields that exist by name and
    // appends new ones.
    const auto salva = [&](int ramal, Campos extra) {
        Campos c{{"RAMAL_ATUAL", QString::number(ramal)}, {"cmbTipoCatRamal", "Geral"},
                 {"cmbCategoriaRamal", "Ligações Locais"}, {"eSubRotas", "01,"}, {"cmbHotLine", "Nenhum"},
                 {"eRamalFlexivel", QString::number(200 + ramal)}, {"eTempoFlash", "300"}, {"leNomeUsuario", "Ana"},
                 {"rbtnTipoRamal", "1"}};
        for (const auto& e : extra) {
            bool trocado = false;
            for (auto& x : c)
                if (x.first == e.first)
                    x.second = e.second, trocado = true;
            if (!trocado)
                c.append(e);
        }
        return posta(QStringLiteral("RAMAIS"), QStringLiteral("SALVAR"), c);
    };
    // A hot line to an extension is stored as type 2 with destination index 11. "Ligações Locais"
    // sets fbLocal, fbLocalN and fbFax, and shows as combo index "4", quoted.
    QString p = salva(10, {{"cmbHotLine", "p/ Ramal"}, {"eDestinoHotLine", "211"}});
    EXPECT_EQ(ed().Ramais[10].fbTipoHotLine, 2);
    EXPECT_EQ(ed().Ramais[10].fwDestinoHotLine, 11);
    EXPECT_TRUE(ed().Ramais[10].fbLocal && ed().Ramais[10].fbLocalN && ed().Ramais[10].fbFax);
    EXPECT_TRUE(contem(p, "lkForm.eDestinoHotLine.value = \"211\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.cmbCategoriaRamal.selectedIndex = \"4\";")) << p.toStdString();

    // A hot line to itself is refused; the previous one stays.
    p = salva(10, {{"cmbHotLine", "p/ Ramal"}, {"eDestinoHotLine", "210"}});
    EXPECT_TRUE(p.contains("O ramal de destino hot-line deve ser diferente do programado!")) << p.toStdString();
    EXPECT_EQ(ed().Ramais[10].fwDestinoHotLine, 11);

    // A group destination: one in use is stored; a text that names no group
    // fails the save with an empty reason, and the previous one stays.
    ed().Grupos[0].fbTipo = 1;
    ed().Grupos[1].fbTipo = 0;
    salva(10, {{"cmbHotLine", "p/ Grupo"}, {"eDestinoHotLine", "61"}});
    EXPECT_EQ(ed().Ramais[10].fbTipoHotLine, 3);
    const quint16 grupo = ed().Ramais[10].fwDestinoHotLine;
    for (const char* destino : {"62", "210"}) {
        p = salva(10, {{"cmbHotLine", "p/ Grupo"}, {"eDestinoHotLine", destino}});
        // The whole answer equals the error page, with nothing after "Motivo(s):".
        EXPECT_EQ(p.toStdString(), modelos
                                       .PaginaErro("Erro nas programações.\r\n\r\nErro: Erro ao salvar as programações dos "
                                                   "ramais.\r\nMotivo(s):\r\n")
                                       .toStdString())
            << destino;
        EXPECT_EQ(ed().Ramais[10].fbTipoHotLine, 3) << destino;
        EXPECT_EQ(ed().Ramais[10].fwDestinoHotLine, grupo) << destino;
    }

    // Door phone category with no hot line gets "p/ Atendedor".
    salva(12, {{"cmbCategoriaRamal", "Porteiro Zet5"}});
    EXPECT_EQ(ed().Ramais[12].fbTipoHotLine, 1);
    EXPECT_TRUE(ed().Ramais[12].fbPorteiro);
    // Not on the programmer extension.
    p = salva(0, {{"cmbCategoriaRamal", "Porteiro Zet5"}});
    EXPECT_TRUE(p.contains("Este ramal não pode ser configurado como Porteiro Zet5")) << p.toStdString();

    struct Flash {
        const char* valor;
        bool aceito;
    };
    // Flash times from 100 to 2000 inclusive are accepted. A refused value leaves 555.
    for (const Flash f : {Flash{"99", false}, Flash{"100", true}, Flash{"2000", true}, Flash{"2001", false}}) {
        ed().Ramais[13].fwTempoFlash = 555;
        p = salva(13, {{"eTempoFlash", f.valor}});
        EXPECT_EQ(ed().Ramais[13].fwTempoFlash, f.aceito ? QString::fromLatin1(f.valor).toInt() : 555) << f.valor;
        EXPECT_EQ(p.contains("O valor do campo Tempo de flash não é valido"), !f.aceito) << f.valor;
    }

    // Chief and secretary pair up, and an empty field dissolves the pair.
    salva(10, {{"eRamalChefeSecretaria", "211"}});
    EXPECT_EQ(ed().Ramais[10].fwChefeSecretaria, 11);
    EXPECT_EQ(ed().Ramais[11].fwChefeSecretaria, 10);
    p = salva(12, {{"eRamalChefeSecretaria", "211"}});
    EXPECT_TRUE(p.contains("O valor do campo Ramal chefe secretária não é valido")) << p.toStdString();
    // An empty field clears both sides to 0xFFFF, in the live record too.
    salva(10, {{"eRamalChefeSecretaria", ""}});
    EXPECT_EQ(ed().Ramais[10].fwChefeSecretaria, 0xFFFF);
    EXPECT_EQ(ed().Ramais[11].fwChefeSecretaria, 0xFFFF);
    EXPECT_EQ(vivo().Ramais[11].fwChefeSecretaria, 0xFFFF);

    // A user code another extension holds, or one of the marks, is refused.
    salva(10, {{"leCodUsuario", "7"}});
    EXPECT_EQ(ed().Ramais[10].fbCodUsuario, 7);
    EXPECT_TRUE(salva(11, {{"leCodUsuario", "7"}}).contains("Esse código já está relacionaco com um ramal!"));
    // 254 is refused, and extension 11 keeps 255.
    EXPECT_TRUE(salva(11, {{"leCodUsuario", "254"}}).contains("Codigo Usuário"));
    EXPECT_EQ(ed().Ramais[11].fbCodUsuario, 255);

    // Every extension: the shared settings go to all; the numbers that name
    // one extension (its logical number, its chief/secretary pair, its user
    // code) are the posted extension's only, and the others keep theirs.
    ed().Ramais[12].fwChefeSecretaria = 13;
    ed().Ramais[13].fwChefeSecretaria = 12;
    ASSERT_EQ(ed().Ramais[10].fbCodUsuario, 7);
    p = salva(11, {{"ckbProgTodosRamais", "1"}, {"eDescricaoRamal", "Sala"}, {"eRamalFlexivel", "311"}});
    // All 16 extensions (fwNumRamais) take the shared description and user name.
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(ed().Ramais[r].fsDescricao.texto(), "Sala") << r;
        EXPECT_EQ(ed().Ramais[r].fsNomeUsuario.texto(), "Ana") << r;
    }
    EXPECT_EQ(ed().fsNumeracao[11].texto(), "311");
    EXPECT_EQ(ed().fsNumeracao[10].texto(), "210");
    EXPECT_EQ(ed().Ramais[12].fwChefeSecretaria, 13);
    EXPECT_EQ(ed().Ramais[13].fwChefeSecretaria, 12);
    EXPECT_EQ(ed().Ramais[10].fbCodUsuario, 7);
    EXPECT_FALSE(p.contains("Motivo")) << p.toStdString();

    // RAMAL_ATUAL must be 0 to 15.
    for (const char* r : {"-1", "16", "744", "99999"}) {
        p = posta(QStringLiteral("RAMAIS"), QStringLiteral("ATUALIZAR"), {{"RAMAL_ATUAL", r}});
        EXPECT_TRUE(p.contains("RAMAL_ATUAL fora do limite (0 a 15)")) << r << p.toStdString();
    }

    // Sent: every builder of the extension, then only the alert.
    ListaProgramacoesWeb.LimpaLista();
    p = posta(QStringLiteral("RAMAIS"), QStringLiteral("ENVIAR"),
              {{"RAMAL_ATUAL", "13"}, {"cmbTipoCatRamal", "Geral"}, {"cmbCategoriaRamal", "Ligações DDD"},
               {"eSubRotas", "01,02,"}, {"cmbHotLine", "Nenhum"}, {"eRamalFlexivel", "213"}, {"eTempoFlash", "250"}});
    EXPECT_GE(ListaProgramacoesWeb.Count(), 20) << p.toStdString();
    EXPECT_EQ(vivo().Ramais[13].fwTempoFlash, 250);
    // ENVIAR on this tab answers only the alert and the template marker, with no form refresh,
    // unlike GERAIS.
    EXPECT_EQ(p, "alert('Operação Concluída!\\n\\nAguarde alguns instantes para as programações serem enviadas ao "
                 "PABX.');\r\n\r\n//#SCRIPT\r\n");
}

TEST_F(ProgramacoesWebTest, PorteirosERamais)
{
    // Tests edit by position: 0 PAGINA_PORT, 9 eDesvio, 11 meDespertador.
    const Campos base{{"PAGINA_PORT", "3"},        {"PAGINA_RML", "11"},         {"leBloco", "07"},
                      {"cmbFech1", "Pulso Único"}, {"cmbFech2", "Modo Contínuo"}, {"cmbBotoeira", "Aciona as duas"},
                      {"leTempoFech1", "1500"},    {"leTempoFech2", "900"},      {"cmbDesvio", "Se ocupado"},
                      {"eDesvio", "210"},          {"cmbDespertador", "Todos os dias"}, {"meDespertador", "07:30"},
                      {"cmbToques", "Triplo"},     {"ckbNoturno", "1"},          {"lbeSenha", "4321"}};
    QString p = posta(QStringLiteral("PORT_RAMAIS"), QStringLiteral("SALVAR"), base);
    // References into the working copy, so later checks see its state after each post.
    const TRPorteiro& porta = ed().Porteiros[3];
    const TRRamal& r = ed().Ramais[11];
    EXPECT_EQ(porta.fbBloco, 7);
    EXPECT_EQ(porta.fbFech1, 1);
    EXPECT_EQ(porta.fbFech2, 3);
    EXPECT_EQ(porta.fbBotoeira, 3);
    EXPECT_EQ(porta.fwTempoFech1, 1500);
    // "Se ocupado" to 210 gives type 0x10 and destination index 10.
    EXPECT_EQ(r.fbTipoDesvio, 0x10);
    EXPECT_EQ(r.fwRamal, 10);
    EXPECT_EQ(r.fbHora, 7);
    EXPECT_EQ(r.fbMin, 30);
    EXPECT_EQ(r.fbTipoToque, 7);
    EXPECT_EQ(r.fwSenha, 4321);
    EXPECT_TRUE(r.fbNoturno && !r.fbCadeado);
    EXPECT_TRUE(p.endsWith("alert('Operação Concluída!');\r\n\r\n//#SCRIPT\r\n")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.meDespertador.value = \"07:30\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.cmbDesvio.selectedIndex = \"2\";"));

    // Diversion to itself; an alarm time that is none.
    Campos c = base;
    // A diversion to itself and the hour 25:00 are both reported, and the alarm hour keeps 7.
    c[9].second = QStringLiteral("211");
    c[11].second = QStringLiteral("25:00");
    p = posta(QStringLiteral("PORT_RAMAIS"), QStringLiteral("SALVAR"), c);
    EXPECT_TRUE(p.contains("O Ramal desvio deve ser diferente do atual")) << p.toStdString();
    EXPECT_TRUE(p.contains("Horas depertador")) << p.toStdString();
    EXPECT_EQ(r.fbTipoDesvio, 0xF0);
    EXPECT_EQ(r.fbHora, 7);

    c = base;
    c[0].second = QStringLiteral("40");
    EXPECT_TRUE(posta(QStringLiteral("PORT_RAMAIS"), QStringLiteral("SALVAR"), c).contains("PAGINA_PORT fora do limite"));

    posta(QStringLiteral("PORT_RAMAIS"), QStringLiteral("ENVIAR"), base);
    // Six packets of code 68, then the extension's packets, in this order.
    EXPECT_EQ(codigosWeb(), (QList<quint8>{68, 68, 68, 68, 68, 68, 165, 167, 160, 163, 162, 164, 161}));
    EXPECT_EQ(vivo().Porteiros[3].fwTempoFech1, 1500);
}

// An empty ring count or alarm time passes its field check and then fails the
// integer conversion: the request fails with the conversion's message, and
// neither it nor anything after it in the tab is stored or queued.
TEST_F(ProgramacoesWebTest, ContagemOuHoraVaziaFalhaNaConversao)
{
    const Campos transbordo{{"cmbFilaTransbordo", "Fila Geral"}, {"eNumToquesTrans", ""}, {"ckbTransbordoBip", "1"},
                            {"eRamal0", "210"}};
    const Campos porteiro{{"PAGINA_PORT", "3"},       {"PAGINA_RML", "11"},      {"leBloco", "07"},
                          {"leTempoFech1", "1500"},   {"leTempoFech2", "900"},   {"cmbDesvio", "Desativado"},
                          {"cmbDespertador", "Todos os dias"}, {"meDespertador", ""},
                          {"cmbToques", "Triplo"},    {"ckbNoturno", "1"},       {"lbeSenha", "4321"}};
    Campos horaSemDoisDigitos = porteiro;
    // "7:30:00" puts "7:" where the hour should be, and that text fails the integer conversion.
    horaSemDoisDigitos[7].second = QStringLiteral("7:30:00");
    const QString salvaTransbordo = QStringLiteral("Erro ao salvar as programações transbordo.\r\nMotivo(s):");
    const QString salvaPorteiro = QStringLiteral("Erro ao salvar as programações porteiros/ramais.\r\nMotivo(s):");
    const struct {
        const char* guia;
        const char* acao;
        Campos campos;
        QString falha;
    } casos[] = {
        {"TRANSBORDO", "SALVAR", transbordo, salvaTransbordo + "'' não é um número inteiro válido."},
        {"TRANSBORDO", "ENVIAR", transbordo,
         "Erro ao enviar as programações transbordo.\r\nMotivo(s):" + salvaTransbordo + "'' não é um número inteiro válido."},
        {"PORT_RAMAIS", "SALVAR", porteiro, salvaPorteiro + "'' não é um número inteiro válido."},
        {"PORT_RAMAIS", "ENVIAR", porteiro,
         "Erro ao enviar as programações porteiros/ramais.\r\nMotivo(s):" + salvaPorteiro
             + "'' não é um número inteiro válido."},
        {"PORT_RAMAIS", "SALVAR", horaSemDoisDigitos, salvaPorteiro + "'7:' não é um número inteiro válido."},
    };
    // Marker values, so any partial store shows.
    ed().fbTipoTransbordo = 0;
    ed().fbToques = 4;
    ed().Ramais[11].fbTipoDespertador = 255;
    ed().Ramais[11].fbHora = ed().Ramais[11].fbMin = 255;
    for (const auto& c : casos) {
        const TRProgramacoes antes = ed();
        const QString p = posta(QString::fromLatin1(c.guia), QString::fromLatin1(c.acao), c.campos);
        EXPECT_EQ(p.toStdString(), modelos.PaginaErro("Erro nas programações.\r\n\r\nErro: " + c.falha).toStdString())
            << c.guia << " " << c.acao;
        EXPECT_EQ(ed().fbTipoTransbordo, 0) << c.guia << " " << c.acao;
        EXPECT_EQ(ed().fbToques, 4);
        EXPECT_EQ(ed().fwFila, antes.fwFila);
        const TRRamal& r = ed().Ramais[11];
        EXPECT_EQ(r.fbTipoDespertador, 255) << c.guia << " " << c.acao;
        EXPECT_EQ(r.fbHora, 255);
        EXPECT_EQ(r.fbMin, 255);
        EXPECT_EQ(r.fbTipoToque, antes.Ramais[11].fbTipoToque);
        EXPECT_EQ(r.fwSenha, antes.Ramais[11].fwSenha);
        EXPECT_TRUE(codigosWeb().isEmpty()) << c.guia << " " << c.acao;
    }
    // The send callback is never reached.
    EXPECT_EQ(envios, 0);
}

TEST_F(ProgramacoesWebTest, PlanoDeNumeracao)
{
    // Page 1 of 8 rows starts at extension 8, so row 2 is extension 10 ("210"). The fixed number
    // is 10 plus fwNumeracaoIni.
    QString p = posta(QStringLiteral("PLANO"), QStringLiteral("ATUALIZAR"), {{"NUM_LINHAS", "8"}, {"PAGINA", "1"}});
    EXPECT_TRUE(contem(p, "lkForm.eLogico2.value = \"210\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.eFixo2.value = \"" + QString::number(10 + Vek->Pabx.fwNumeracaoIni) + "\";"));

    // Eight rows numbered 300 to 307 and named N0 to N7. a and b replace rows 2 and 3 (field index
    // 2+2k), that is, extensions 10 and 11.
    const auto pagina = [&](const QString& a, const QString& b) {
        Campos c{{"NUM_LINHAS", "8"}, {"PAGINA", "1"}};
        for (int k = 0; k < 8; ++k) {
            c.append({QStringLiteral("eLogico%1").arg(k), QString::number(300 + k)});
            c.append({QStringLiteral("eNome%1").arg(k), QStringLiteral("N%1").arg(k)});
        }
        c[2 + 2 * 2].second = a;
        c[2 + 2 * 3].second = b;
        return c;
    };
    const TRProgramacoes antes = ed();
    p = posta(QStringLiteral("PLANO"), QStringLiteral("SALVAR"), pagina("400", "400"));
    EXPECT_TRUE(p.contains("Ramais iguais (400 - 400)")) << p.toStdString();
    EXPECT_EQ(ed(), antes);
    // A number that an extension of another page has.
    p = posta(QStringLiteral("PLANO"), QStringLiteral("SALVAR"), pagina(ed().fsNumeracao[0], "401"));
    EXPECT_TRUE(p.contains("Ramais iguais (")) << p.toStdString();
    EXPECT_EQ(ed(), antes);
    posta(QStringLiteral("PLANO"), QStringLiteral("SALVAR"), pagina("400", "401"));
    EXPECT_EQ(ed().fsNumeracao[10].texto(), "400");
    EXPECT_EQ(ed().fsNumeracao[11].texto(), "401");
    // Row 7 of page 1 is extension 15, so it takes "N7".
    EXPECT_EQ(ed().Ramais[15].fsNomeUsuario.texto(), "N7");

    // 25 rows at page 30 reach past the list; 0 rows and 256 rows are refused as well.
    for (const Campos& fora : {Campos{{"NUM_LINHAS", "25"}, {"PAGINA", "30"}}, Campos{{"NUM_LINHAS", "0"}, {"PAGINA", "0"}},
                               Campos{{"NUM_LINHAS", "256"}, {"PAGINA", "3"}}}) {
        p = posta(QStringLiteral("PLANO"), QStringLiteral("SALVAR"), fora);
        EXPECT_TRUE(p.contains("Erro ao salvar as programações gerais.")) << p.toStdString();
    }
}

TEST(MesclaPaginaWeb, PaginaSubstituiLinhasEDesloca)
{
    const auto fim = [](int v) { return v == 0; };
    struct Caso {
        const char* nome;
        std::array<int, 8> lista;
        TPaginaListaWeb pagina;
        QList<int> linhas;
        std::array<int, 8> esperado;
    };
    // The page is start and row count. In the first case, {3,3} replaces 4,5,6 with 4,6 and moves
    // 7 up. A page past the end appends after the 2. Three rows over two places push 8 off the
    // end. A page of no rows keeps only what comes before the first end mark.
    const Caso casos[] = {
        {"apaga o do meio", {1, 2, 3, 4, 5, 6, 7, 0}, {3, 3}, {4, 6}, {1, 2, 3, 4, 6, 7, 0, 0}},
        {"página além do fim", {1, 2, 0, 0, 0, 0, 0, 0}, {6, 2}, {8, 9}, {1, 2, 8, 9, 0, 0, 0, 0}},
        {"mais do que cabe", {1, 2, 3, 4, 5, 6, 7, 8}, {0, 2}, {9, 9, 9}, {9, 9, 9, 3, 4, 5, 6, 7}},
        {"lixo depois do fim fica de fora", {1, 0, 5, 6, 0, 0, 0, 0}, {2, 2}, {}, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MesclaPaginaWeb(c.lista, c.pagina, c.linhas, 0, fim), c.esperado) << c.nome;
}

TEST_F(ProgramacoesWebTest, TabelasPaginadas)
{
    for (int i = 0; i < 7; ++i)
        ed().fsPrefixos[i] = QString::number(900 + i);
    const auto campos = [](QList<QPair<int, QString>> prefixos) {
        // Prefix rows are field indexes 5 to 7.
        Campos c{{"NUM_LINHAS", "3"}, {"PAGINA_OP", "0"}, {"PAGINA_ESP", "0"}, {"PAGINA_PREF", "1"}, {"PAGINA_SENHA", "0"},
                 {"ePrefixosBloqueados0", "903"}, {"ePrefixosBloqueados1", "904"}, {"ePrefixosBloqueados2", "905"}};
        for (const auto& [i, t] : prefixos)
            c[5 + i].second = t;
        return c;
    };
    // Deleting the middle row of a page moves the later entries up.
    QString p = posta(QStringLiteral("TABELAS"), QStringLiteral("SALVAR"), campos({{1, ""}}));
    QStringList prefixos;
    for (int i = 0; i < 8; ++i)
        prefixos << ed().fsPrefixos[i].texto();
    EXPECT_EQ(prefixos.join(","), "900,901,902,903,905,906,,") << p.toStdString();

    // A refused carrier leaves every list as it was.
    const TRProgramacoes antes = ed();
    // The refused carrier also keeps the prefix 999 from being stored.
    Campos c = campos({{1, "999"}});
    c.append(qMakePair(QStringLiteral("eOperadorasBloqueadas0"), QStringLiteral("2x")));
    p = posta(QStringLiteral("TABELAS"), QStringLiteral("SALVAR"), c);
    EXPECT_TRUE(p.contains("O valor do campo Operadoras")) << p.toStdString();
    EXPECT_EQ(ed(), antes);

    c = campos({});
    c.append(qMakePair(QStringLiteral("eOperadorasBloqueadas0"), QStringLiteral("21")));
    c.append(qMakePair(QStringLiteral("eOperadorasBloqueadas1"), QStringLiteral("0")));
    EXPECT_TRUE(posta(QStringLiteral("TABELAS"), QStringLiteral("SALVAR"), c).contains("Operadoras não pode ser nulo."));
    // Without the 0 carrier, the save stores 0x21.
    c.removeLast();
    posta(QStringLiteral("TABELAS"), QStringLiteral("SALVAR"), c);
    EXPECT_EQ(ed().fbOperadoraBloqueada[0], 0x21);

    // Private codes: a password sets it, an empty one frees the entry.
    ed().Usuarios[4].fwSenha = 1111;
    ed().Usuarios[4].fsNome = QStringLiteral("Velho");
    c = campos({});
    c[4].second = QStringLiteral("1");   // PAGINA_SENHA: entries 3-5
    // An empty password frees entry 4 (0xFFFF, name cleared), even though the name "Velho" is
    // posted.
    c << Campos{{"eSenha0", "2580"}, {"eNome0", "Zelador"}, {"eSenha1", ""}, {"eNome1", "Velho"}};
    p = posta(QStringLiteral("TABELAS"), QStringLiteral("SALVAR"), c);
    EXPECT_EQ(ed().Usuarios[3].fwSenha, 2580);
    EXPECT_EQ(vivo().Usuarios[3].fsNome.texto(), "Zelador");
    EXPECT_EQ(ed().Usuarios[4].fwSenha, 0xFFFF);
    EXPECT_TRUE(ed().Usuarios[4].fsNome.isEmpty());

    p = posta(QStringLiteral("TABELAS"), QStringLiteral("ATUALIZAR"),
              {{"TIPO", "SENHA"}, {"NUM_LINHAS", "3"}, {"PAGINA_SENHA", "1"}, {"NUM_MAX_PAGINAS_SENHA", "34"}});
    // Page 1 is shown as "02 de 34", and row 0 is entry 3, shown as "03".
    EXPECT_TRUE(contem(p, "lkForm.ePaginaSenha.value = \"02 de 34\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.eSenha0.value = \"****\";"));
    EXPECT_TRUE(contem(p, "lkForm.eCodigo0.value = \"03\";"));
    EXPECT_FALSE(p.contains("ePrefixosBloqueados"));

    // Pages whose rows reach past the list, or whose product would wrap a byte.
    for (const Campos& fora : {Campos{{"TIPO", "OPERADORA"}, {"NUM_LINHAS", "25"}, {"PAGINA_OP", "11"}},
                               Campos{{"TIPO", "SENHA"}, {"NUM_LINHAS", "25"}, {"PAGINA_SENHA", "4"}}}) {
        p = posta(QStringLiteral("TABELAS"), QStringLiteral("ATUALIZAR"), fora);
        EXPECT_TRUE(p.contains("Página fora da lista")) << p.toStdString();
    }
    posta(QStringLiteral("TABELAS"), QStringLiteral("ENVIAR"), campos({}));
    // The first queued packet has code 113.
    EXPECT_EQ(codigosWeb().first(), 113);
    EXPECT_EQ(vivo().fsPrefixos[3].texto(), "903");
}

TEST_F(ProgramacoesWebTest, EncaminhamentosECallBack)
{
    // Forwarding entry 0 is extension 10 with a number, and FimFila in entry 1 ends that list.
    // Call back 0 has type 0 and carrier 0x21; call back 1 has type 255.
    ed().fwEncARamal[0] = 10;
    ed().fsEncANumero[0] = QStringLiteral("33334444");
    ed().fwEncARamal[1] = Pabx::FimFila;
    ed().fbCallTipo[0] = 0;
    ed().fbCallOperadora[0] = 0x21;
    ed().fsCallNumero[0] = QStringLiteral("0");
    ed().fbCallTipo[1] = 255;
    QString p = posta(QStringLiteral("ENC_CALL"), QStringLiteral("ATUALIZAR"),
                      {{"PAGINA", "0"}, {"NUM_MAX_LINHAS", "5"}, {"PAGINA_ENC", "0"}, {"PAGINA_CALL", "0"}});
    EXPECT_TRUE(contem(p, "lkForm.eRamalGrupo0.value = \"210\";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.eNumero20.value = \"01 - \";")) << p.toStdString();
    EXPECT_TRUE(contem(p, "lkForm.eTipo0.selectedIndex = 2;"));
    EXPECT_TRUE(contem(p, "lkForm.eOperadora0.value = \"21\";"));
    EXPECT_TRUE(contem(p, "top.fraMain.fraDados.limpa_selecao_call();"));

    const Campos base{{"PAGINA", "0"}, {"NUM_MAX_LINHAS", "5"}, {"PAGINA_ENC", "0"}, {"PAGINA_CALL", "0"},
                      {"eRamalGrupo0", "210"}, {"eNumero0", "33334444"}};
    Campos c = base;
    // Row 2 has an extension but no number, reported as position 03, counting from one.
    c << Campos{{"eRamalGrupo2", "211"}};
    p = posta(QStringLiteral("ENC_CALL"), QStringLiteral("SALVAR"), c);
    EXPECT_TRUE(p.contains("Encaminhamento - Posição 03 apresenta dados incompletos")) << p.toStdString();
    c = base;
    // Call back row 1 has a number and carrier but is incomplete, reported as position 02.
    c << Campos{{"eNumero21", "5555"}, {"eOperadora1", "15"}};
    p = posta(QStringLiteral("ENC_CALL"), QStringLiteral("SALVAR"), c);
    EXPECT_TRUE(p.contains("Call Back - Posição 02 apresenta dados incompletos")) << p.toStdString();

    c = base;
    // ckbApagar10 deletes forwarding row 0. Row 1 (group 62, "77") moves up into entry 0 as
    // BaseGrupo+1.
    c << Campos{{"ckbApagar10", "1"}, {"eRamalGrupo1", "62"}, {"eNumero1", "77"}, {"eNumero20", "5555"},
                {"eOperadora0", "15"}, {"eTipo0", "DDD"}};
    ed().Grupos[1].fbTipo = 1;
    p = posta(QStringLiteral("ENC_CALL"), QStringLiteral("SALVAR"), c);
    EXPECT_EQ(ed().fwEncARamal[0], Pabx::BaseGrupo + 1) << p.toStdString();
    EXPECT_EQ(ed().fsEncANumero[0].texto(), "77");
    EXPECT_EQ(ed().fwEncARamal[1], Pabx::FimFila);
    EXPECT_EQ(ed().fbCallTipo[0], 0);
    EXPECT_EQ(ed().fbCallOperadora[0], 0x15);
    EXPECT_EQ(ed().fsCallNumero[0].texto(), "5555");
    EXPECT_EQ(ed().fbCallTipo[1], 255);

    c = base;
    // Row 0 names extension 299, which does not exist.
    c[4].second = QStringLiteral("299");
    p = posta(QStringLiteral("ENC_CALL"), QStringLiteral("SALVAR"), c);
    EXPECT_TRUE(p.contains("Encaminhamento - Ramal\\Grupo 299 inesistente!")) << p.toStdString();
}

} // namespace
