// The billing, event-log, phone-book, calls-in-progress and PBX information
// screens, answered as the dispatch calls them, on both database engines.
#include "ChamadasTeste.h"
#include "billing/FiltroTarifacao.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "web/ListagemWeb.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "NumeracaoWeb.h"
#include "RespostaWebTeste.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "pbx/Pabx.h"
#include "contactlist/Contatos.h"
#include "records/events/Eventos.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "calls/Chamadas.h"
#include "web/ContagensWeb.h"
#include "web/TelaAgendaWeb.h"
#include "web/TelaChamadasWeb.h"
#include "web/TelaEventosWeb.h"
#include "web/TelaInformacoesWeb.h"
#include "web/TelaLigacoesWeb.h"
#include "web/ServidorWeb.h"
#include "web/TelaTarifacaoWeb.h"

#include "Espera.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Holds a double quote, a closing script tag, a U+2028 line separator and a single quote, which
// are the things ValorContido checks for. It is stored as a call destination, an event description
// and a contact name below.
const QString Hostil = QStringLiteral("Zé \"</script><b>\u2028x'");

// A generated value that cannot end its literal, its script element or its line.
bool ValorContido(const QString& v)
{
    // A quote matches at the start of the value or after any character but a backslash. So `a\"b`
    // has no match, while `a"b` or `x'` do.
    static const QRegularExpression aspaSolta(QStringLiteral("(^|[^\\\\])[\"']"));
    // A value passes only with no unescaped quote, no "</" and no U+2028. An empty value passes.
    return !aspaSolta.match(v).hasMatch() && !v.contains(QStringLiteral("</")) && !v.contains(QChar(0x2028));
}

// Base fixture for every screen test here: it gives each parameterised run the web numbering,
// three users and a model set, and turns a posted body into generated lines.
class TelasWeb : public ChamadasParam {
protected:
    void SetUp() override
    {
        ChamadasParam::SetUp();
        // When the base SetUp skipped or failed fatally nothing else is prepared. Each derived
        // SetUp repeats this check after calling this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        PreparaNumeracaoWeb();
        // Under this converter the screens show stored extension 11 as "211" and 10 as "210", as
        // the expectations below read. TearDown clears it again.
        DefineConversorRamal(RamalFisicoOuNada);
        // Scoped user list, reset in TearDown before the base TearDown runs, so the users added
        // here and in tests go away with the fixture.
        usuarios = std::make_unique<UsuariosScope>();
        // Requests carry their own user in TRequisicaoWeb::Usuario (see linhas), so no global
        // current user is left set.
        UsuarioAtual = nullptr;
        // The model set each request points at. It lives as long as the fixture because linhas
        // stores its address in the request.
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        // Codes 5 (administrator), 6 (category 3) and 7 (category 4), all on extension 10. linhas
        // answers as user 5 unless told otherwise.
        for (const auto& [codigo, categoria] : {std::pair{5, CategoriaAdministrador}, std::pair{6, quint8(3)},
                                                std::pair{7, quint8(4)}}) {
            auto u = std::make_unique<TUsuario>();
            u->Codigo = codigo;
            u->Login = QStringLiteral("u%1").arg(codigo);
            u->Categoria = categoria;
            u->Tipo = 1;
            u->Ramal = 10;
            // Called once code, category, type and extension are filled in, and before ownership
            // moves to the list.
            DefinePermissoes(u.get());
            // The list owns the user from here. linhas finds it again by code through
            // LocalizaCodigo.
            ListaUsuarios->AdicionaUsuario(std::move(u));
        }
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: converter first, then users, then the base fixture.
        DefineConversorRamal({});
        usuarios.reset();
        ChamadasParam::TearDown();
    }
    // The generated lines of one screen's answer, markers and blank lines left out.
    QStringList linhas(const std::function<void(TRequisicaoWeb&)>& tela, const QByteArray& corpo, int usuario = 5,
                       quint16 forcado = RamalNenhum)
    {
        // Builds one request from the URL-encoded body, the fixture's models, the user of that
        // code and the forced extension (RamalNenhum means none), then runs the screen. A VekError
        // it throws reaches the caller.
        TRequisicaoWeb r;
        r.Itens = TItensWeb::Le(corpo);
        r.Modelos = &modelos;
        r.Usuario = ListaUsuarios->LocalizaCodigo(usuario);
        r.RamalForcado = forcado;
        tela(r);
        return LinhasGeradas(r.Resposta);
    }
    // Returns the message of the VekError the screen threw, or "<sem erro>". A contains or
    // startsWith check on a screen that did not fail is therefore false rather than a crash.
    QString erro(const std::function<void(TRequisicaoWeb&)>& tela, const QByteArray& corpo, int usuario = 5)
    {
        try {
            linhas(tela, corpo, usuario);
        } catch (const VekError& e) {
            return e.message();
        }
        return QStringLiteral("<sem erro>");
    }
    // Reads a generated field. Tests read "<sem>" for a row past the last one listed.
    static QString valor(const QStringList& l, const QString& campo) { return ValorGerado(l, campo); }

    TModelosWeb modelos;
    std::unique_ptr<UsuariosScope> usuarios;
};

// Billing: outgoing calls only, with their cost and the selection's total.
class TarifacaoWeb : public TelasWeb {
protected:
    void SetUp() override
    {
        TelasWeb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Three outgoing calls at 10:00, 10:10 and 10:20 today (600 s apart), each lasting 90 s,
        // to 33331000, 33331001 and 33331002.
        const QDateTime dez(agora.date(), QTime(10, 0));
        const struct {
            quint8 categoria;
            double custo;
            quint16 ramal;
        } saintes[] = {{CategoriaLocal, 0.5, 10}, {CategoriaDDD, 2.25, 11}, {CategoriaCelular, 0, 10}};
        for (int i = 0; i < 3; ++i) {
            TChamada c = chamada(TipoEfetuada, QStringLiteral("3333%1").arg(1000 + i), dez.addSecs(600 * i), 90,
                                 saintes[i].ramal);
            c.Categoria = saintes[i].categoria;
            c.Custo = saintes[i].custo;
            c.Tarifa = 1;
            // Only the oldest call (10:00) carries the hostile destination. Newest first, it lands
            // in row 2.
            c.Destino = i == 0 ? Hostil : QString();
            // Codes in storing order: codigos[2] is the newest, listed in row 0.
            codigos << grava(c);
        }
        // A received call on extension 10. Billing leaves it out, so the listing totals 3 while
        // CHAMADAS holds 4 rows.
        grava(chamada(TipoRecebida, QStringLiteral("2122212345"), dez, 30, 10));
    }
    // Every category box, period option 1 and ten rows per page. ACAO is left open so each test
    // appends its action and extra fields.
    static constexpr const char* Todas = "TELA=TARIFACAO&ckbLocal=1&ckbDDD=1&ckbDDI=1&ckbCelular=1&ckbACobrar=1"
                                         "&ckbOutras=1&ckbNenhuma=1&rbtnPeriodo=1&NUM_LINHAS=10&ACAO=";
    QList<qint32> codigos;
};

TEST_P(TarifacaoWeb, ListaCustoPorChamadaETotalDaSelecao)
{
    const QStringList l = linhas(ProcessaTarifacaoWeb, QByteArray(Todas) + "ATUALIZAR");
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l[1], "lkForm = top.fraMain.fraDados.document.frmTarifacao;");
    EXPECT_EQ(valor(l, "TOTAL"), "3");
    EXPECT_EQ(valor(l, "eTotal"), "Total: 3 chamadas. Custo:" + CelulaTarifacao::Moeda(2.75) + " - Exibindo de 1 a 3");
    // Newest first; a free call shows no cost.
    EXPECT_EQ(valor(l, "eCodigo0"), QString::number(codigos[2]));
    EXPECT_EQ(valor(l, "eCusto0"), "");
    EXPECT_TRUE(valor(l, "eCusto1").contains("2,25"));
    // Row 1 is the DDD call stored on extension 11, shown through the converter as 211.
    EXPECT_EQ(valor(l, "eRamal1"), "211");
    EXPECT_EQ(valor(l, "eHora2"), "10:00:00");
    // Row 2 is the oldest call: 10:00 and 90 s, shown as 00:01:30.
    EXPECT_EQ(valor(l, "eDuracao2"), "00:01:30");
    // A hostile destination cannot leave its literal, the script or the line.
    EXPECT_TRUE(ValorContido(valor(l, "eDestino2"))) << valor(l, "eDestino2").toStdString();
    // Three rows only, so a fourth row's code is not generated.
    EXPECT_EQ(valor(l, "eCodigo3"), "<sem>");
}

TEST_P(TarifacaoWeb, FiltrosPorCategoriaRamalETexto)
{
    // Expected totals: only Local ticked gives the 10:00 call. Extension 211, number 33331001 and
    // the 10:05–10:15 window each give only the 10:10 call. A custom period (option 4) over a
    // range the calls fall outside gives none.
    struct Caso {
        QByteArray corpo;
        QString total;
    } casos[] = {
        {"TELA=TARIFACAO&ckbLocal=1&rbtnPeriodo=1&NUM_LINHAS=10&ACAO=ATUALIZAR", "1"},
        {QByteArray(Todas) + "ATUALIZAR&eRamal=211", "1"},
        {QByteArray(Todas) + "ATUALIZAR&eNumero=33331001", "1"},
        {QByteArray(Todas) + "ATUALIZAR&eInicial=10:05&eFinal=10:15", "1"},
        {"TELA=TARIFACAO&ckbLocal=1&ckbDDD=1&rbtnPeriodo=4&eDe=01/01/2020&eAte=31/12/2020&NUM_LINHAS=10&ACAO=ATUALIZAR", "0"},
    };
    for (const Caso& c : casos) {
        // A throwing screen is reported with its body and the loop goes on, so one bad case does
        // not hide the others.
        try {
            EXPECT_EQ(TotalListagem(linhas(ProcessaTarifacaoWeb, c.corpo)), c.total) << c.corpo.constData();
        } catch (const VekError& e) {
            ADD_FAILURE() << c.corpo.constData() << ": " << e.message().toStdString();
        }
    }
    // A number is digits: anything else is refused, never put into SQL.
    EXPECT_TRUE(erro(ProcessaTarifacaoWeb, QByteArray(Todas) + "ATUALIZAR&eNumero=1'%20OR%20'1'%3D'1")
                    .contains("O valor do campo Numero"));
    // A user limited to the own extension gets it whatever was posted.
    EXPECT_EQ(valor(linhas(ProcessaTarifacaoWeb, QByteArray(Todas) + "ATUALIZAR&eRamal=210", 7, 11), "TOTAL"), "1");
}

TEST_P(TarifacaoWeb, DataInvalidaRecusaAListagem)
{
    // 31/02 is not a real date, so building the SQL fails and the whole listing is refused with
    // the nested messages below.
    const QString e = erro(ProcessaTarifacaoWeb, QByteArray(Todas) + "ATUALIZAR&rbtnPeriodo=4&eDe=31/02/2024");
    EXPECT_TRUE(e.startsWith("Erro na tarifação.\r\n\r\nErro: Erro na montagem sql da tarifação.\r\nErro: O valor do campo Data"))
        << e.toStdString();
}

TEST_P(TarifacaoWeb, ApagaAMarcadaEListaDeNovo)
{
    // APAGAR with no ckbApagar box ticked deletes nothing and only alerts.
    QStringList l = linhas(ProcessaTarifacaoWeb, QByteArray(Todas) + "APAGAR");
    EXPECT_EQ(l.last(), "alert(\"Nenhuma chamada selecionada!\");");
    l = linhas(ProcessaTarifacaoWeb,
               QByteArray(Todas) + "APAGAR&ckbApagar0=1&eCodigo0=" + QByteArray::number(codigos[2]));
    // After the deletion the listing is built again in the same answer, which is why TOTAL follows
    // the alert's success.
    EXPECT_EQ(l.last(), "alert(\"Operação Concluída!\");");
    EXPECT_EQ(valor(l, "TOTAL"), "2");
    // Four rows minus the deleted one. The received call is still stored.
    EXPECT_EQ(conta("CHAMADAS"), 3);
    // A code followed by SQL text is refused as not a number before anything is deleted; the next
    // check confirms the row count is unchanged.
    EXPECT_TRUE(erro(ProcessaTarifacaoWeb, QByteArray(Todas) + "APAGAR&ckbApagar0=1&eCodigo0=1%3BDELETE")
                    .contains("não é um número"));
    EXPECT_EQ(conta("CHAMADAS"), 3);
}

// Events: kinds, order, names, deletion.
class EventosWeb : public TelasWeb {
protected:
    void SetUp() override
    {
        TelasWeb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The events table is prepared before the rows go in.
        AtualizaTabelaEventos();
        const struct {
            quint8 tipo;
            QString descricao;
            int minuto;
        } eventos[] = {{3, QStringLiteral("Acesso"), 1}, {5, Hostil, 2}, {2, QStringLiteral("Ronda"), 3}};
        for (const auto& d : eventos) {
            TEvento e;
            e.TIPO = d.tipo;
            e.DESCRICAO = d.descricao;
            e.RAMAL = 11;
            e.NUMERO = QStringLiteral("12%1").arg(d.minuto);
            e.DATA = agora.date();
            e.HORA = QTime(9, d.minuto);
            InsereEvento(e);
            // InsereEvento fills CODIGO. codigos[2] is the 09:03 event.
            codigos << e.CODIGO;
        }
    }
    // Two rows per page, so the three events take two pages.
    static constexpr const char* Todos = "TELA=EVENTOS&ckbPonto=1&ckbRonda=1&ckbAcesso=1&ckbConsumo=1&ckbAlerta=1"
                                         "&ckbAlarme=1&NUM_LINHAS=2&ACAO=";
    QList<qint32> codigos;
};

TEST_P(EventosWeb, PaginaOrdemETiposMarcados)
{
    // Ordering 0 lists the newest first: row 0 is the 09:03 event and row 1 the one with the
    // hostile text.
    QStringList l = linhas(ProcessaEventosWeb, QByteArray(Todos) + "ATUALIZAR&rbtnOrdenacao=0");
    EXPECT_EQ(l[1], "lkForm = top.fraMain.fraDados.document.frmEventos;");
    EXPECT_EQ(valor(l, "eCodigo0"), QString::number(codigos[2]));
    EXPECT_EQ(valor(l, "eTipo0"), "Ronda");
    EXPECT_EQ(valor(l, "eRamal0"), "211");
    // The events carry no second extension, so this column is empty.
    EXPECT_EQ(valor(l, "eRamalA0"), "");
    EXPECT_EQ(valor(l, "eHora0"), "09:03:00");
    // Three events in all, this page showing the first two.
    EXPECT_EQ(valor(l, "eTotal"), "Total: 3 eventos - Exibindo de 1 a 2");
    EXPECT_TRUE(ValorContido(valor(l, "eTipo1"))) << valor(l, "eTipo1").toStdString();
    // Anything but "0" lists the oldest first; the second page holds the last.
    l = linhas(ProcessaEventosWeb, QByteArray(Todos) + "ATUALIZAR&PAGINA=1");
    EXPECT_EQ(valor(l, "eCodigo0"), QString::number(codigos[2]));
    EXPECT_EQ(valor(l, "eCodigo1"), "<sem>");
    // Only the ticked kinds.
    l = linhas(ProcessaEventosWeb, "TELA=EVENTOS&ckbAcesso=1&ckbRonda=1&NUM_LINHAS=10&ACAO=ATUALIZAR");
    // Two of the three events are of the two ticked kinds.
    EXPECT_EQ(valor(l, "TOTAL"), "2");
}

// "Somente o ramal": an extension that does not exist lists nothing, never all.
TEST_P(EventosWeb, SomenteORamalQueNaoExisteNaoListaNada)
{
    struct Caso {
        QByteArray ramal;
        QString total;
    } casos[] = {{"211", "3"}, {"210", "0"}, {"999", "0"}, {"abc", "0"}, {"", "3"}};
    for (const Caso& c : casos) {
        const QStringList l = linhas(ProcessaEventosWeb, QByteArray(Todos) + "ATUALIZAR&ckbRamal=1&eRamal=" + c.ramal);
        EXPECT_EQ(TotalListagem(l), c.total) << c.ramal.constData();
        // The form line still opens the answer when nothing is listed.
        EXPECT_EQ(l.value(1), "lkForm = top.fraMain.fraDados.document.frmEventos;") << c.ramal.constData();
    }
}

TEST_P(EventosWeb, ApagaSoOsMarcados)
{
    // A code without its ckbApagar box ticked is not a selection.
    QStringList l = linhas(ProcessaEventosWeb, QByteArray(Todos) + "APAGAR&eCodigo0=" + QByteArray::number(codigos[0]));
    EXPECT_EQ(l.last(), "alert(\"Nenhum evento selecionado!\");");
    // Row 1 is ticked with the oldest event's code. Only that event goes, leaving 2 listed and 2
    // stored.
    l = linhas(ProcessaEventosWeb,
               QByteArray(Todos) + "APAGAR&ckbApagar1=1&eCodigo1=" + QByteArray::number(codigos[0]));
    EXPECT_EQ(l.last(), "alert(\"Operação Concluída!\");");
    EXPECT_EQ(valor(l, "TOTAL"), "2");
    EXPECT_EQ(conta("EVENTOS"), 2);
}

// The phone book: the session user's private contacts, one contact by code.
class AgendaWeb : public TelasWeb {
protected:
    void SetUp() override
    {
        TelasWeb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The contacts table is prepared before the rows are inserted directly.
        AtualizaTabelaContatos();
        const struct {
            int codigo;
            QString nome;
            bool particular;
            int dono;
            int enc;
        } contatos[] = {{1, QStringLiteral("Ana"), false, -1, 2}, {2, Hostil, false, -1, 0},
                        {3, QStringLiteral("Bia particular de 5"), true, 5, 0},
                        {4, QStringLiteral("Caio particular de 6"), true, 6, 0}};
        for (const auto& c : contatos) {
            TXQuery q(QStringLiteral("INSERT INTO CONTATOS (CODIGO,NOME,TEL_PRINCIPAL,EMPRESA,TIPO_CONTATO,USUARIO_DONO,"
                                     "ENC_TIPO,ENC_PARA,ENDERECO,OBS) VALUES (:c,:n,:t,:e,:p,:d,:enc,:para,:end,:obs)"));
            // A negative owner is bound as a null QVariant, so shared contacts store no owner.
            q.bind("c", c.codigo).bind("n", c.nome).bind("t", QStringLiteral("3333000%1").arg(c.codigo))
                .bind("e", QStringLiteral("Norte")).bind("p", c.particular)
                .bind("d", c.dono < 0 ? QVariant() : QVariant(c.dono)).bind("enc", c.enc).bind("para", 11)
                .bind("end", QStringLiteral("Rua A\r\nCasa 2")).bind("obs", QString());
            q.exec();
        }
    }
    // Base listing body; each search case appends its fields.
    static constexpr const char* Agenda = "TELA=AGENDA&ACAO=ATUALIZAR&NUM_LINHAS=10";
};

TEST_P(AgendaWeb, ListaOsContatosQueOUsuarioPodeVer)
{
    // The administrator sees its own private contact, never another's.
    QStringList l = linhas(ProcessaAgendaWeb, Agenda);
    // User 5 sees contacts 1, 2 and its own 3, but not 4.
    EXPECT_EQ(valor(l, "TOTAL"), "3");
    EXPECT_EQ(valor(l, "eNome0"), "Ana");
    EXPECT_EQ(valor(l, "eTotal"), "Total: 3 contatos - Exibindo de 1 a 3");
    // Another user sees its own private contact instead.
    const QStringList outro = linhas(ProcessaAgendaWeb, Agenda, 6);
    // User 6 sees 1, 2 and its own 4; the next check shows 5's contact 3 is absent.
    EXPECT_EQ(valor(outro, "TOTAL"), "3");
    EXPECT_FALSE(outro.join(u'\n').contains(QStringLiteral("Bia")));
    struct Caso {
        QByteArray busca;
        QString total;
    } casos[] = {
        {"&cmbCampo=Nome&leLocalizar=an", "1"},
        // A digits field holding anything else matches no contact.
        {"&cmbCampo=Codigo&leLocalizar=abc", "0"},
        {"&cmbCampo=Codigo&leLocalizar=99999999999", "0"},
        {"&cmbCampo=Telefone&leLocalizar=Zzqxj", "0"},
        {"&leDDD=Zzqxj", "0"},
        {"&leTelefone=Zzqxj", "0"},
        {"&leTelefone=33330001", "1"},
        {"&leTelefone=%2033330001%20", "1"},
        {"&cmbCampo=Nome&leLocalizar=%25'%20OR%201%3D1--", "0"},
        {"&ckbParticulares=1", "1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TotalListagem(linhas(ProcessaAgendaWeb, Agenda + c.busca)), c.total) << c.busca.constData();
}

TEST_P(AgendaWeb, UmContatoPorCodigo)
{
    QStringList l = linhas(ProcessaContatosWeb, "TELA=CONTATOS&ACAO=ATUALIZAR&CONTATO=1");
    EXPECT_EQ(l[0], "lkForm = top.fraMain.fraDados.document.frmContatos;");
    EXPECT_EQ(valor(l, "edbNome"), "Ana");
    // The stored CR LF comes out as an escaped \n, so the address stays within one generated line.
    EXPECT_EQ(valor(l, "memEndereco"), "Rua A\\nCasa 2");
    EXPECT_TRUE(l.contains("lkForm.eRamalEnc.disabled = false;"));
    // Forwarding is on for contact 1, so the field is enabled and shows extension 11 through the
    // converter.
    EXPECT_EQ(valor(l, "eRamalEnc"), "211");
    l = linhas(ProcessaContatosWeb, "TELA=CONTATOS&ACAO=ATUALIZAR&CONTATO=2");
    EXPECT_TRUE(l.contains("lkForm.eRamalEnc.disabled = true;"));
    EXPECT_TRUE(ValorContido(valor(l, "edbNome")));
    // Nothing to show: no code, no such contact, another user's private one.
    EXPECT_TRUE(linhas(ProcessaContatosWeb, "TELA=CONTATOS&ACAO=ATUALIZAR&CONTATO=-1").isEmpty());
    EXPECT_EQ(linhas(ProcessaContatosWeb, "TELA=CONTATOS&ACAO=ATUALIZAR&CONTATO=99").size(), 1);
    EXPECT_EQ(linhas(ProcessaContatosWeb, "TELA=CONTATOS&ACAO=ATUALIZAR&CONTATO=4").size(), 1);
    // A code is a number, never SQL.
    EXPECT_TRUE(erro(ProcessaContatosWeb, "TELA=CONTATOS&ACAO=ATUALIZAR&CONTATO=1%20OR%201%3D1")
                    .startsWith("Erro nos contatos\r\n\r\nErro: Erro na atualização dos contatos\r\nErro: "));
}

// The event and contact tables beside the call tables, all empty.
class TabelasVaziasWeb : public TelasWeb {
protected:
    // Creates the event and contact tables with no rows, for fixtures that need every screen's
    // table present but empty.
    void SetUp() override
    {
        TelasWeb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelaEventos();
        AtualizaTabelaContatos();
    }
};

// Listings with no row on the page: the grid cleared and the form named, no
// page, total or "Total:" line after them (the grid's clearing empties those).
class ListagensVaziasWeb : public TabelasVaziasWeb {};

TEST_P(ListagensVaziasWeb, SoAsDuasLinhasDeAbertura)
{
    const QDate hoje = agora.date();
    // The calls screen also takes a date, so today is bound into a function of the common
    // signature.
    const std::function<void(TRequisicaoWeb&)> chamadas = [hoje](TRequisicaoWeb& r) { ProcessaChamadasWeb(r, hoje); };
    const struct {
        std::function<void(TRequisicaoWeb&)> tela;
        QByteArray corpo;
        const char* form;
        const char* alerta;
    } casos[] = {
        {chamadas, "TELA=CHAMADAS&ckbEfetuadas=1&NUM_LINHAS=10&ACAO=ATUALIZAR", "frmChamadas", nullptr},
        {chamadas, "TELA=CHAMADAS&ckbEfetuadas=1&NUM_LINHAS=10&ACAO=APAGAR", "frmChamadas", "Nenhuma chamada selecionada!"},
        {ProcessaTarifacaoWeb, "TELA=TARIFACAO&ckbLocal=1&rbtnPeriodo=1&NUM_LINHAS=10&ACAO=ATUALIZAR", "frmTarifacao", nullptr},
        {ProcessaTarifacaoWeb, "TELA=TARIFACAO&ckbLocal=1&NUM_LINHAS=10&PAGINA=2&ACAO=APAGAR", "frmTarifacao",
         "Nenhuma chamada selecionada!"},
        {ProcessaAgendaWeb, "TELA=AGENDA&NUM_LINHAS=10&ACAO=ATUALIZAR", "frmAgenda", nullptr},
        // A search no contact can match.
        {ProcessaAgendaWeb, "TELA=AGENDA&NUM_LINHAS=10&ACAO=ATUALIZAR&leTelefone=abc", "frmAgenda", nullptr},
        {ProcessaEventosWeb, "TELA=EVENTOS&ckbAcesso=1&NUM_LINHAS=10&PAGINA=1&ACAO=ATUALIZAR", "frmEventos", nullptr},
        // "Somente o ramal" of no extension.
        {ProcessaEventosWeb, "TELA=EVENTOS&ckbAcesso=1&ckbRamal=1&eRamal=abc&NUM_LINHAS=10&ACAO=ATUALIZAR", "frmEventos",
         nullptr},
        {ProcessaEventosWeb, "TELA=EVENTOS&NUM_LINHAS=10&ACAO=APAGAR", "frmEventos", "Nenhum evento selecionado!"},
    };
    for (const auto& c : casos) {
        QStringList esperadas{QStringLiteral("top.fraMain.fraDados.limpa_grid();"),
                              QStringLiteral("lkForm = top.fraMain.fraDados.document.%1;").arg(c.form)};
        // Deletion cases add exactly one alert after the two opening lines.
        if (c.alerta)
            esperadas << QStringLiteral("alert(\"%1\");").arg(QString::fromUtf8(c.alerta));
        // Whole answers are compared as one string, so a mismatch prints every generated line.
        EXPECT_EQ(linhas(c.tela, c.corpo).join(u'\n').toStdString(), esperadas.join(u'\n').toStdString())
            << c.corpo.constData();
    }
    // NUM_LINHAS is still required.
    EXPECT_TRUE(erro(ProcessaAgendaWeb, "TELA=AGENDA&ACAO=ATUALIZAR&leTelefone=abc").contains("não é um número inteiro"));
}

// Kept counts: new rows, a deletion through the web and age each count again.
TEST_P(TarifacaoWeb, ContagensGuardadasValemAteMudarOuVencer)
{
    // The count object reads time only through this clock, so ageing is driven by adding to ms.
    qint64 ms = 0;
    TContagensWeb contagens([&] { return ms; });
    const QString filtro = QStringLiteral(" WHERE TIPO = :t");
    const QVariantMap saintes{{QStringLiteral("t"), 1}};
    // TIPO 1 matches the three outgoing calls from SetUp.
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    // A new call has a code above the kept newest one, so it is counted alone and added: 3 + 1 =
    // 4.
    grava(chamada(TipoEfetuada, QStringLiteral("44441234"), agora.addSecs(-60)));
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 4);
    // A deletion leaves the newest code: the count stands until forgotten or old.
    ApagaChamada(codigos[0]);
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 4);
    // Once forgotten, the count is made again: 4 − 1 = 3.
    contagens.Esquece("CHAMADAS");
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    ApagaChamada(codigos[1]);
    // Moves the clock exactly one validity period on, making the kept count old.
    ms += TContagensWeb::Validade;
    // The old count answers while it is made again beside the server.
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    ESPERA_IGUAL(contagens.Conta("CHAMADAS", filtro, saintes), 2, 10000);
    // Other values are another count.
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, {{QStringLiteral("t"), 2}}), 1);
}

// Calls stored after a count are counted alone and added: the period is not
// counted again. An older row changed meanwhile shows once the count is old.
TEST_P(TarifacaoWeb, ContagemGuardadaSomaSoAsChamadasNovas)
{
    qint64 ms = 0;
    TContagensWeb contagens([&] { return ms; });
    const QString filtro = QStringLiteral(" WHERE TIPO = :t AND DATA >= :d");
    // Counts outgoing calls from forty days back, which takes in all of today's.
    const QVariantMap saintes{{QStringLiteral("t"), 1}, {QStringLiteral("d"), agora.date().addDays(-40)}};
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    // Changes an already counted row's type. The kept count does not see this until it is old.
    TXQuery muda(QStringLiteral("UPDATE CHAMADAS SET TIPO = 2 WHERE CODIGO = :c"));
    muda.bind(QStringLiteral("c"), codigos[0]);
    muda.exec();
    grava(chamada(TipoEfetuada, QStringLiteral("44441234"), agora.addSecs(-60)));
    grava(chamada(TipoRecebida, QStringLiteral("44445678"), agora.addSecs(-30)));
    // Only the new outgoing call is added: 3 + 1 = 4, although the table now holds 3 matching
    // rows.
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 4);
    ms += TContagensWeb::Validade;
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 4);
    // The remade count sees the changed row: 2 old outgoing plus the new one.
    ESPERA_IGUAL(contagens.Conta("CHAMADAS", filtro, saintes), 3, 10000);
}

// A call stored while an old count is made again is counted once: the count
// made beside the server stops at the code kept when it began.
TEST_P(TarifacaoWeb, ContagemVelhaRefeitaSemContarDuasVezes)
{
    qint64 ms = 0;
    TContagensWeb contagens([&] { return ms; });
    const QString filtro = QStringLiteral(" WHERE TIPO = :t");
    const QVariantMap saintes{{QStringLiteral("t"), 1}};
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    ApagaChamada(codigos[0]);
    ms += TContagensWeb::Validade;
    // The old 3 answers while the remake starts and keeps the newest code as it stands now.
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    // Stored during the remake with a code above the kept one, so only the added step counts it: 2
    // remade + 1 = 3, not 4.
    grava(chamada(TipoEfetuada, QStringLiteral("44441234"), agora.addSecs(-60)));
    ESPERA_IGUAL(contagens.Conta("CHAMADAS", filtro, saintes), 3, 10000);
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
}

// Only codes from the kept newest one on are looked at: when the newest rows
// go the count is made again at once, and a count of an empty table stands
// until a row comes.
TEST_P(TarifacaoWeb, ContagemRefeitaQuandoAsMaisNovasSaem)
{
    qint64 ms = 0;
    TContagensWeb contagens([&] { return ms; });
    const QString filtro = QStringLiteral(" WHERE TIPO = :t");
    const QVariantMap saintes{{QStringLiteral("t"), 1}};
    // Stored before the first count, so it is the kept newest code.
    const qint32 nova = grava(chamada(TipoEfetuada, QStringLiteral("44441234"), agora.addSecs(-60)));
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 4);
    // The kept newest row is gone, so the count is made again at once: 3.
    ApagaChamada(nova);
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 3);
    // Empties the table and forgets, so the count below is made on an empty table.
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
    contagens.Esquece("CHAMADAS");
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 0);
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 0);
    // The first row after an empty count is counted and added: 0 + 1.
    grava(chamada(TipoEfetuada, QStringLiteral("44449999"), agora.addSecs(-10)));
    EXPECT_EQ(contagens.Conta("CHAMADAS", filtro, saintes), 1);
}

// The screens a user is served, for each category with and without an
// extension of its own, each opening for that user as its page asks on
// opening (the real screens, through the server's dispatch); the others are
// refused.
class TelasServidasWeb : public TabelasVaziasWeb {};

TEST_P(TelasServidasWeb, CadaTelaAbreParaQuemAPode)
{
    const struct {
        quint8 categoria;
        bool ramal;
        const char* servidas;
    } casos[] = {
        {CategoriaAdministrador, true, "AGENDA CHAMADAS CONTATOS EVENTOS INFORMACOES LIGACOES PROGRAMACOES TARIFACAO"},
        {CategoriaAdministrador, false, "AGENDA CHAMADAS CONTATOS EVENTOS INFORMACOES LIGACOES PROGRAMACOES TARIFACAO"},
        {2, false, "AGENDA CHAMADAS CONTATOS EVENTOS INFORMACOES LIGACOES PROGRAMACOES TARIFACAO"},
        // With the right to every call, the call lists need no extension.
        {3, false, "AGENDA CHAMADAS CONTATOS EVENTOS LIGACOES TARIFACAO"},
        // Consulta: its own extension's calls, none without one.
        {4, true, "AGENDA CHAMADAS CONTATOS EVENTOS TARIFACAO"},
        {4, false, "AGENDA CONTATOS EVENTOS"},
        {0, true, ""},
        {5, false, ""},
    };
    // Codes start at 31, clear of the fixture's users 5 to 7.
    ServidorWebTeste teste;
    TServidorWeb& servidor = teste.servidor;
    int codigo = 30;
    for (const auto& c : casos) {
        auto u = std::make_unique<TUsuario>();
        u->Codigo = ++codigo;
        u->Login = QStringLiteral("menu%1").arg(codigo);
        u->Categoria = c.categoria;
        u->Tipo = 1;
        // RamalNenhum marks a user with no extension of its own.
        u->Ramal = c.ramal ? 10 : RamalNenhum;
        ListaUsuarios->AdicionaUsuario(std::move(u));
        // Each user gets its own session. The CSRF token read from that session goes with every
        // post.
        const QByteArray cookie = servidor.Sessoes().Cria(*ListaUsuarios->LocalizaCodigo(codigo));
        const QByteArray csrf = servidor.Sessoes().Localiza(cookie)->Csrf;
        // A refused screen still answers 200; the refusal shows only in the body.
        const auto posta = [&](const QByteArray& corpo) {
            const TRespostaHttp resposta = PostaTela(servidor, cookie, csrf, corpo);
            EXPECT_EQ(resposta.Status, 200) << corpo.constData();
            return QString::fromUtf8(resposta.Corpo);
        };
        const QString rotulo = QStringLiteral("categoria %1%2").arg(c.categoria).arg(c.ramal ? " com ramal" : " sem ramal");
        QStringList servidas;
        for (const char* tela : {"AGENDA", "CHAMADAS", "CONTATOS", "EVENTOS", "INFORMACOES", "LIGACOES", "PROGRAMACOES",
                                 "TARIFACAO"}) {
            // One body carries the fields every screen reads when it opens, so the same post
            // serves all eight.
            const QString p = posta(QByteArray("TELA=") + tela
                                    + "&ACAO=ATUALIZAR&GUIA=GERAIS&NUM_LINHAS=10&PAGINA=0&rbtnPeriodo=1"
                                      "&ckbEfetuadas=1&ckbRecebidas=1");
            // Refused screens are left out of the served list and are not checked for errors.
            if (p.contains(MsgAcaoNegada))
                continue;
            servidas << QString::fromLatin1(tela);
            EXPECT_FALSE(p.contains(QStringLiteral("Erro"))) << rotulo.toStdString() << " " << tela
                                                            << p.left(300).toStdString();
        }
        // Compared in the loop's fixed order, so a screen served or refused unexpectedly shows up
        // in the joined list.
        EXPECT_EQ(servidas.join(u' '), QString::fromLatin1(c.servidas)) << rotulo.toStdString();
    }
}

// Each TEST_P of the fixture runs once per engine. TelasWeb and TabelasVaziasWeb have no tests of
// their own and are not listed.
VEK_NOS_DOIS_MOTORES(TarifacaoWeb);
VEK_NOS_DOIS_MOTORES(EventosWeb);
VEK_NOS_DOIS_MOTORES(AgendaWeb);
VEK_NOS_DOIS_MOTORES(ListagensVaziasWeb);
VEK_NOS_DOIS_MOTORES(TelasServidasWeb);

} // namespace
