// Enter in every field of every window of the program: each window an item
// of the main window's menus opens, and the others through the entry the
// program opens them by (a button of another window, a call, the start).
// Enter does what the field does with it (a filter applied, a value checked)
// and presses no button but the window's default; the window stays open and
// no box shows unless the field's own action says so. The windows met are
// checked against the window classes the program's sources declare: a new
// window cannot be left out.
#include "DadosTarifacao.h"
#include "EnterNosCampos.h"
#include "Jornada.h"

#include "contactlist/Contatos.h"
#include "core/db/XQuery.h"
#include "records/contacts/Atendimentos.h"
#include "terminal/live/Qor.h"

#include "billing/ui/FrmConfTarifacao.h"
#include "billing/ui/FrmDigitar.h"
#include "billing/ui/FrmTarifacao.h"
#include "billing/ui/FrmTarifas.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmConfCom.h"
#include "core/app/ui/FrmInstalaVek.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/ui/FrmPasta.h"
#include "core/state/Vek.h"
#include "core/ui/FrmAtualizacao.h"
#include "core/ui/FrmLeValor.h"
#include "core/ui/FrmSplash.h"
#include "core/ui/FrmVerificacao.h"
#include "core/users/ui/FrmLogon.h"
#include "core/users/ui/FrmSQL.h"
#include "core/users/ui/FrmSenha.h"
#include "messaging/ui/FrmConfiguracoes.h"
#include "programming/NumeracaoPabx.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/extcommands/EdicaoLista.h"
#include "programming/ui/FrmDepurar.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/FrmEditAcionamentos.h"
#include "programming/ui/FrmGravaISD.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/ui/FrmNumeracaoLogica.h"
#include "programming/ui/FrmPlanoNumeracao.h"
#include "programming/ui/FrmProgsDisplayPorteiro.h"
#include "programming/ui/FrmProgsEspeciais.h"
#include "programming/ui/FrmSeletores.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "records/contacts/ui/FrmEditCampos.h"
#include "records/events/ui/FrmAcessos.h"
#include "records/events/ui/FrmEventos.h"
#include "records/timeclock/ui/FrmConfFeriados.h"
#include "records/timeclock/ui/FrmDigitarPonto.h"
#include "records/timeclock/ui/FrmPontoConf.h"
#include "terminal/ui/FrmChamadasDB.h"
#include "terminal/ui/FrmInicial.h"
#include "terminal/ui/FrmScreenPop.h"
#include "terminal/ui/FrmTecladoVirtual.h"
#include "terminal/ui/FrmVolume.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

class Enter : public Jornada {
public:
    using Jornada::Menu;
    using Jornada::NaJanelaQue;
    using Jornada::Principal;
};

using Dentro = std::function<void(QWidget*)>;
// Opens a window as a person reaches it; Dentro runs while it is open.
using Abridor = std::function<void(Enter&, const Dentro&)>;

bool DaClasse(const QWidget* w, const QString& Classe)
{
    return QString::fromLatin1(w->metaObject()->className()) == Classe;
}

// A window the program opens through one of its entry points.
Abridor PorChamada(const std::function<void()>& Abre, const QString& Classe)
{
    return [=](Enter& t, const Dentro& d) { t.NaJanelaQue(Abre, [=](QWidget* w) { return DaClasse(w, Classe); }, d); };
}

// A field of a window of class W, by its member.
template <class W, class C>
std::function<QWidget*(QWidget*)> Membro(C* W::*Campo)
{
    return [Campo](QWidget* j) -> QWidget* {
        auto* w = qobject_cast<W*>(j);
        return w ? w->*Campo : nullptr;
    };
}

// A field whose Enter the window gives an action.
struct CampoEnter {
    CampoEnter(const QString& Nome, std::function<QWidget*(QWidget*)> Campo, const QString& Botao = {},
               bool Fecha = false, const QStringList& Caixas = {})
        : nome(Nome), campo(std::move(Campo)), botao(Botao), fecha(Fecha), caixas(Caixas)
    {
    }
    QString nome;
    std::function<QWidget*(QWidget*)> campo;
    QString botao;                          // the button its Enter presses; empty: none
    bool fecha;                             // its Enter may close the window
    QStringList caixas;                     // boxes its Enter shows (a part of their text)
    std::function<void(QWidget*)> antes;    // typed first, on the window
    std::function<void(QWidget*)> depois;   // the action is seen, on the window
};

struct JanelaEnter {
    QString classe;
    QString padrao;                // the window's default button; empty: none
    std::vector<CampoEnter> campos;
    // A window no menu item opens: the entry the program opens it by.
    Abridor abre;
    // Boxes the default button or a field's own action may show.
    QStringList caixas;
};

JanelaEnter J(const QString& Classe, const Abridor& Abre = {})
{
    return JanelaEnter{Classe, {}, {}, Abre, {}};
}

JanelaEnter J(const QString& Classe, std::vector<CampoEnter> Campos, const Abridor& Abre = {})
{
    return JanelaEnter{Classe, {}, std::move(Campos), Abre, {}};
}

JanelaEnter Caixas(JanelaEnter Janela, const QStringList& Caixas)
{
    Janela.caixas = Caixas;
    return Janela;
}

JanelaEnter Padrao(JanelaEnter Janela, const QString& Botao, const QStringList& Caixas)
{
    Janela.padrao = Botao;
    return ::Caixas(std::move(Janela), Caixas);
}

// Menu items that open no window of the program: they act at once, end the
// program, or open Qt's file dialog or the browser.
const QStringList kItensSemJanela = {
    QStringLiteral("menuNovo"),        QStringLiteral("menuAbrir"),         QStringLiteral("menuSalvar"),
    QStringLiteral("menuSalvarComo"),  QStringLiteral("menuSair"),          QStringLiteral("menuConectarse"),
    QStringLiteral("menuConectarAcessos"), QStringLiteral("menuReprogTudo"), QStringLiteral("menuReprogAlteracoes"),
    QStringLiteral("menuFech1"),       QStringLiteral("menuFech2"),         QStringLiteral("menuFech3"),
    QStringLiteral("menuFech4"),       QStringLiteral("menuRele"),          QStringLiteral("mnPortugues"),
    QStringLiteral("mnEspanhol"),      QStringLiteral("mnIngles"),          QStringLiteral("menuAjuda1"),
    QStringLiteral("menuProgsAcessos"), QStringLiteral("menuLerProgsAcessos"), QStringLiteral("menuReprogramarAcessos"),
    // With no user they only say so: their windows have lines of their own.
    QStringLiteral("menuLoginLogout"), QStringLiteral("menuTrocarsenha"),
};

// Boxes that come whatever the window: the link's greeting when the PBX
// answers again.
const QStringList kCaixasDoEnlace = {QStringLiteral("VEK Conectado ao PABX com Sucesso")};

// Typed into a line edit as a person types, over what it held.
void Digita(QWidget* Campo, const QString& Texto)
{
    auto* e = qobject_cast<QLineEdit*>(Campo);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, Texto);
}

// A filter field: Enter applies it as leaving it does.
CampoEnter Filtro(const QString& Nome, std::function<QWidget*(QWidget*)> Campo, const QString& Texto,
                  std::function<bool()> Aplicado)
{
    CampoEnter c(Nome, Campo);
    c.antes = [=](QWidget* j) { Digita(Campo(j), Texto); };
    c.depois = [=](QWidget*) { EXPECT_TRUE(Aplicado()) << "filtro não aplicado"; };
    return c;
}

TRConfEventos& FiltroEventos()
{
    return Vek->ConfEventos;
}

// The filter holds the extension typed, or, where a tag is taken, the tag.
bool RamalOuTag(const QString& Texto, bool AceitaTag)
{
    const quint16 i = RamalFisico(Texto);
    if (i != 0xFFFF && RamalValido(i))
        return FiltroEventos().ExibirRamal == i && FiltroEventos().ExibirTag == 0;
    return AceitaTag && FiltroEventos().ExibirRamal == 0xFFFF && FiltroEventos().ExibirTag == Texto.toInt();
}

void ComContexto(const std::function<void(TContextoComandos&)>& Abre)
{
    TContextoComandos c = ContextoPrograma();
    Abre(c);
}

const std::vector<JanelaEnter>& Tabela()
{
    static const std::vector<JanelaEnter> tabela = {
        // Core: the main window, logon, settings, the small shared windows.
        J("TfrmVEK", [](Enter& t, const Dentro& d) { d(&t.Principal()); }),
        // Enter in the password presses "OK" (the login's Enter goes on to the password).
        J("TfrmLogon", {
             CampoEnter(QStringLiteral("Senha:"), Membro(&TfrmLogon::eSenha), QStringLiteral("&OK"), true,
                        {QStringLiteral("Usuário/Senha Inválida!")}),
         }, PorChamada([] { MostraLogon({}, {}); }, "TfrmLogon")),
        // Enter in the new password presses "OK".
        J("TfrmSenha", {
             CampoEnter(QStringLiteral("Nova senha"), Membro(&TfrmSenha::eNovaSenha), QStringLiteral("&OK"), true,
                        {QStringLiteral("Não existe nenhum usuário logado no sistema")}),
         }, PorChamada([] { MostraTrocaSenha(); }, "TfrmSenha")),
        J("TfrmUsuarios"),
        J("TfrmSQL", PorChamada([] { MostraConsoleSQL(); }, "TfrmSQL")),
        J("TfrmConfCom"),
        J("TfrmLog", PorChamada([] { MostraLog(QStringLiteral("registro")); }, "TfrmLog")),
        J("TfrmInstalaVek"),
        J("TfrmInstalando", PorChamada([] { MostraInstalando(); }, "TfrmInstalando")),
        J("TfrmOpcoes"),
        J("TfrmPasta", PorChamada([] {
             QString pasta = QDir::tempPath();
             SelecionaPasta(pasta);
         }, "TfrmPasta")),
        J("TfrmAlteracoes"),
        J("TfrmSobre"),
        J("TfrmLeValor", PorChamada([] {
             QString valor;
             LeValor(QStringLiteral("VEK"), QStringLiteral("Valor:"), valor);
         }, "TfrmLeValor")),
        J("TfrmSplash", PorChamada([] { MostraSplash(); }, "TfrmSplash")),
        J("TfrmAtualizacao", PorChamada([] { MostraAtualizacao(QStringLiteral("Atualizando"), 10); }, "TfrmAtualizacao")),
        J("TfrmVerificacao", PorChamada([] { MostraVerificacao(QStringLiteral("Verificando")); }, "TfrmVerificacao")),
        // Programming.
        J("TfrmInformacoes"),
        J("TfrmProgramacoes"),
        J("TfrmEnviaProgs"),
        J("TfrmProgsSelecionaReprog"),
        J("TfrmAtualizaFirmWare"),
        J("TfrmConversorRTTTL"),
        J("TfrmListaProgs", PorChamada([] { MostraListaProgramacoes(); }, "TfrmListaProgs")),
        J("TfrmDepurar", PorChamada([] { MostraDepurador(nullptr); }, "TfrmDepurar")),
        J("TfrmGravaISD", PorChamada([] { MostraGravacaoISD(nullptr); }, "TfrmGravaISD")),
        J("TfrmProgRamais", PorChamada([] { Servicos().Programacao.MostraProgramacoesRamal(); }, "TfrmProgRamais")),
        J("TfrmEdicaoTabela", PorChamada([] {
             ComContexto([](TContextoComandos& c) {
                 AbreTabela(TabelaLista(std::make_shared<TEdicaoLista>(TEdicaoLista::Prefixos(c.Pabx, c.Edicao)), c), nullptr);
             });
         }, "TfrmEdicaoTabela")),
        J("TfrmEditAcionamentos", PorChamada([] {
             ComContexto([](TContextoComandos& c) { MostraTelaAcionamentos(c, nullptr); });
         }, "TfrmEditAcionamentos")),
        J("TfrmEditRotasInteligentes", PorChamada([] {
             ComContexto([](TContextoComandos& c) { MostraTelaRotasInteligentes(c, nullptr); });
         }, "TfrmEditRotasInteligentes")),
        J("TfrmNumeracaoLogica", PorChamada([] {
             ComContexto([](TContextoComandos& c) { MostraTelaNumLogica(c, nullptr); });
         }, "TfrmNumeracaoLogica")),
        J("TfrmPlanoNumeracaoAutomatica", PorChamada([] {
             ComContexto([](TContextoComandos& c) { MostraTelaPlanoAutomatico(c, nullptr); });
         }, "TfrmPlanoNumeracaoAutomatica")),
        J("TfrmProgsDisplayPorteiro", PorChamada([] {
             ComContexto([](TContextoComandos& c) {
                 MostraDisplayPorteiro(c, [](quint8, const QString&) { return true; }, nullptr);
             });
         }, "TfrmProgsDisplayPorteiro")),
        J("TfrmProgsEspeciais", PorChamada([] {
             ComContexto([](TContextoComandos& c) { MostraProgsEspeciais(c, TfrmProgsEspeciais::Especiais99, nullptr); });
         }, "TfrmProgsEspeciais")),
        J("TfrmSeletor", PorChamada([] {
             ComContexto([](TContextoComandos& c) { SelecionaRamaisPermissao(c, 0, nullptr); });
         }, "TfrmSeletor")),
        // The operator's terminal and the calls.
        J("TfrmTerminal"),
        J("TfrmDifusao"),
        // Enter in "Ramal" filters the calls as leaving it does.
        J("TfrmChamadasDB", {
             Filtro(QStringLiteral("Ramal"), Membro(&TfrmChamadasDB::eRamal), QStringLiteral("201"),
                    [] {
                        const quint16 i = RamalFisico(QStringLiteral("201"));
                        return i != 0xFFFF && Vek->ConfChamadas.ExibirRamal == i;
                    }),
         }),
        J("TfrmLigacoes"),
        J("TfrmVolume", PorChamada([] { MostraTelaVolume(); }, "TfrmVolume")),
        J("TfrmPlacaSom", PorChamada([] { MostraTelaPlacaSom(); }, "TfrmPlacaSom")),
        J("TfrmTecladoVirtual", PorChamada([] { MostraTelaTecladoVirtual(); }, "TfrmTecladoVirtual")),
        J("TfrmInicial", PorChamada([] { MostraTelaInicial(); }, "TfrmInicial")),
        J("TfrmScreenPop", PorChamada([] {
             Qor->MostrarPopup = true;
             AbreJanelaScreenPop();
         }, "TfrmScreenPop")),
        J("TfrmMonitoramento"),
        J("TfrmEquipamentosCFTV"),
        J("TfrmCameras"),
        J("TfrmKiv"),
        J("TfrmConfiguracoes", PorChamada([] { MostraConfiguracoesKiv(); }, "TfrmConfiguracoes")),
        // Events, access, contacts and the time clock.
        J("TfrmEventos", {
             Filtro("Ramal/Tag", Membro(&TfrmEventos::eRamal), QStringLiteral("201"),
                    [] { return RamalOuTag(QStringLiteral("201"), true); }),
             Filtro("De", Membro(&TfrmEventos::eDe), QStringLiteral("01/02/2021"),
                    [] { return FiltroEventos().PeriodoDe == QStringLiteral("01/02/2021"); }),
             Filtro("Até", Membro(&TfrmEventos::eAte), QStringLiteral("28/02/2031"),
                    [] { return FiltroEventos().PeriodoAte == QStringLiteral("28/02/2031"); }),
         }),
        J("TfrmAcessos", {
             Filtro("Ramal:", Membro(&TfrmAcessos::eRamal), QStringLiteral("202"),
                    [] { return RamalOuTag(QStringLiteral("202"), false); }),
             Filtro("Código:", Membro(&TfrmAcessos::eCodigo), QStringLiteral("1234"),
                    [] { return FiltroEventos().TextoCodigo == QStringLiteral("1234"); }),
             Filtro("Aut. por:", Membro(&TfrmAcessos::eAutorizado), QStringLiteral("56"),
                    [] { return FiltroEventos().TextoAutorizado == QStringLiteral("56"); }),
         }),
        J("TfrmAcionamentosAuto"),
        J("TfrmAgendaDB"),
        // A key in the CPF, CNPJ or CEP edit, Enter too, puts the contact into edit:
        // going to the other page then asks (answered "Não").
        Caixas(J("TfrmContatosDB", PorChamada([] { MostraContato(1, false); }, "TfrmContatosDB")),
               {QStringLiteral("Existem Alterações não Salvas!")}),
        J("TfrmEditCampos", PorChamada([] { MostraEditorCampo(1); }, "TfrmEditCampos")),
        J("TfrmRecados"),
        J("TfrmPonto"),
        J("TfrmPontoConf", PorChamada([] { MostraPontoConf(); }, "TfrmPontoConf")),
        J("TfrmConfFeriados", PorChamada([] { MostraConfFeriados(); }, "TfrmConfFeriados")),
        J("TfrmDigitarPonto", PorChamada([] { MostraCriarPonto(1, 0); }, "TfrmDigitarPonto")),
        // Billing and reports.
        // Enter in a filter edit applies the filter.
        J("TfrmTarifacao", {
             Filtro(QStringLiteral("Ramal:"), Membro(&TfrmTarifacao::eRamal), QStringLiteral("201"),
                    [] { return Vek->ConfTarifacao.TarifacaoRamal == QStringLiteral("201"); }),
             Filtro(QStringLiteral("Número:"), Membro(&TfrmTarifacao::eNumero), QStringLiteral("3333"),
                    [] { return Vek->ConfTarifacao.TarifacaoNumero == QStringLiteral("3333"); }),
         }),
        J("TfrmConfTarifacao", PorChamada([] { MostraConfTarifacao(); }, "TfrmConfTarifacao")),
        J("TfrmTarifas", PorChamada([] { MostraTarifas(); }, "TfrmTarifas")),
        J("TfrmDigitar", PorChamada([] { MostraDigitar(1); }, "TfrmDigitar")),
        J("TfrmDepartamentos"),
        J("TfrmControles"),
        J("TfrmRelChamParametros"),
        J("TfrmRelChamUsuario"),
        J("TfrmRelChamEventos"),
        J("TfrmRelParamContato"),
        J("TfrmRelPontosParametros"),
        J("TfrmPreviewRelatorio"),
        // The saved reports: "Imprimir" is the window's default button.
        Padrao(J("TfrmVisualizador"), QStringLiteral("&Imprimir"), {QStringLiteral("Erro ao abrir arquivo do relatório.")}),
    };
    return tabela;
}

const JanelaEnter* Linha(const QString& Classe)
{
    for (const JanelaEnter& j : Tabela())
        if (j.classe == Classe)
            return &j;
    return nullptr;
}

class Varredura {
public:
    explicit Varredura(CaixasJornada& Caixas) : caixas_(Caixas) {}

    // Enter in each field of Janela, as its line of the table says.
    void Varre(QWidget* Janela)
    {
        const QString classe = QString::fromLatin1(Janela->metaObject()->className());
        SCOPED_TRACE(classe.toStdString());
        const JanelaEnter* linha = Linha(classe);
        if (!linha) {
            ADD_FAILURE() << "janela fora da tabela: " << classe.toStdString();
            return;
        }
        varridas_.insert(classe);
        for (const QString& t : linha->caixas)
            caixas_.Espera(t, MsgButton::No);
        QList<QWidget*> campos = EnterNosCampos::Campos(Janela);
        // Fields whose Enter may close the window come last.
        std::stable_partition(campos.begin(), campos.end(), [&](QWidget* c) {
            const CampoEnter* a = acao(*linha, Janela, c);
            return !a || !a->fecha;
        });
        QSet<QString> comAcao;
        // A window Enter closed may be gone: its other fields are left.
        const QPointer<QWidget> janela(Janela);
        for (QWidget* campo : campos) {
            if (!janela || !janela->isVisible())
                break;
            const QPointer<QWidget> c(campo);
            EnterNosCampos::Mostra(campo);
            if (!c || !campo->isVisible() || !campo->isEnabled() || campo->focusPolicy() == Qt::NoFocus)
                continue;
            const QString nome = EnterNosCampos::Nome(campo);
            SCOPED_TRACE(nome.toStdString());
            const CampoEnter* a = acao(*linha, Janela, campo);
            QStringList previstas = linha->caixas;
            if (a) {
                comAcao.insert(a->nome);
                previstas << a->caixas;
                if (a->antes)
                    a->antes(Janela);
            }
            for (const QString& t : a ? a->caixas : QStringList())
                caixas_.Espera(t, MsgButton::No);
            const size_t vistas = caixas_.Mostradas().size();
            const EnterNosCampos::Resultado r = EnterNosCampos::Enter(Janela, campo);
            QStringList permitidos;
            if (!linha->padrao.isEmpty())
                permitidos << linha->padrao;
            if (a && !a->botao.isEmpty())
                permitidos << a->botao;
            for (const QString& b : r.botoes)
                EXPECT_TRUE(permitidos.contains(b)) << "Enter apertou " << b.toStdString();
            if (a && !a->botao.isEmpty())
                EXPECT_TRUE(r.botoes.contains(a->botao)) << "Enter não apertou " << a->botao.toStdString();
            EXPECT_TRUE(!r.fechou || (a && a->fecha)) << "Enter fechou a janela";
            EXPECT_TRUE(r.janelas.isEmpty()) << "Enter abriu " << r.janelas.join(QStringLiteral(", ")).toStdString();
            for (size_t i = vistas; i < caixas_.Mostradas().size(); ++i) {
                const QString& texto = caixas_.Mostradas()[i].texto;
                const auto contem = [&](const QString& t) { return texto.contains(t); };
                const bool prevista = std::any_of(previstas.begin(), previstas.end(), contem) ||
                                      std::any_of(kCaixasDoEnlace.begin(), kCaixasDoEnlace.end(), contem);
                EXPECT_TRUE(prevista) << "caixa: " << texto.toStdString();
            }
            if (a && a->depois && janela)
                a->depois(Janela);
        }
        for (const CampoEnter& a : linha->campos)
            EXPECT_TRUE(comAcao.contains(a.nome)) << "campo da tabela não encontrado: " << a.nome.toStdString();
    }

    const QSet<QString>& Varridas() const { return varridas_; }

private:
    static const CampoEnter* acao(const JanelaEnter& Linha, QWidget* Janela, QWidget* Campo)
    {
        for (const CampoEnter& a : Linha.campos)
            if (a.campo(Janela) == Campo)
                return &a;
        return nullptr;
    }

    CaixasJornada& caixas_;
    QSet<QString> varridas_;
};

void ItensDoMenu(const QList<QAction*>& Acoes, QList<QAction*>& Itens)
{
    for (QAction* a : Acoes) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            ItensDoMenu(a->menu()->actions(), Itens);
        else
            Itens << a;
    }
}

TEST_F(Enter, EmCadaCampoDeCadaJanelaSoOQueOCampoFazEOBotaoPadrao)
{
    // A contact with an attendance, and a call, for the windows that show one.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        CriaCenarioTarifacao();
        TXQuery(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,"
                               "DATA,HORA,DURACAO,TARIFA,CUSTO,SUB_SISTEMA) VALUES (1,1,0,1,10,65535,'33335555',"
                               "'Local',255,'2026-12-14','09:00:00',125,100,1,2)"))
            .exec();
        AtualizaTabelaContatos();
        TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, DDD_PRINCIPAL, TEL_PRINCIPAL, TIPO_CONTATO)"
                               " VALUES (1, 'Padaria Estrela', '21', '22212345', FALSE)"))
            .exec();
        TAtendimento a;
        a.COD_CONTATO = 1;
        a.TITULO = QStringLiteral("Proposta");
        a.DATA = QDate(2026, 12, 14);
        a.HORA = QTime(10, 0);
        SalvaAtendimento(a);
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    for (const QString& t : kCaixasDoEnlace)
        Caixas.Espera(t);
    // What "Selecionar Progs. a Enviar" tells before its window.
    Caixas.Espera(QStringLiteral("Essa função mostra uma lista"));
    Varredura varredura(Caixas);
    const auto fecha = [](QPointer<QWidget> w) {
        if (!w || !w->isVisible())
            return;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    };

    // Every window a menu item opens.
    QList<QAction*> itens;
    ItensDoMenu(Principal().menuBar()->actions(), itens);
    for (QAction* item : itens) {
        const QString nome = item->objectName().isEmpty() ? item->text() : item->objectName();
        if (kItensSemJanela.contains(nome) || !item->isEnabled())
            continue;
        SCOPED_TRACE(nome.toStdString());
        const QSet<QWidget*> antes = EnterNosCampos::JanelasVisiveis();
        NaJanelaQue([&] { item->trigger(); }, [&](QWidget* w) { return !antes.contains(w); },
                         [&](QWidget* w) {
                             const QPointer<QWidget> janela(w);
                             if (!varredura.Varridas().contains(QString::fromLatin1(w->metaObject()->className())))
                                 varredura.Varre(w);
                             fecha(janela);
                         });
    }
    // Every window reached from another one.
    for (const JanelaEnter& j : Tabela()) {
        if (!j.abre)
            continue;
        SCOPED_TRACE(j.classe.toStdString());
        j.abre(*this, [&](QWidget* w) {
            const QPointer<QWidget> janela(w);
            EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), j.classe);
            varredura.Varre(w);
            if (janela != &Principal())
                fecha(janela);
        });
    }

    // Every window of the program was met, and the table names no other.
    const QSet<QString> declaradas = EnterNosCampos::ClassesDeJanelas(
        QStringLiteral(VEK_SOURCE_DIR), QStringLiteral("ui"),
        {QStringLiteral("billing"), QStringLiteral("calls"), QStringLiteral("contactlist"), QStringLiteral("core"),
         QStringLiteral("messaging"), QStringLiteral("pbx"), QStringLiteral("platform"), QStringLiteral("programming"),
         QStringLiteral("records"), QStringLiteral("reports"), QStringLiteral("terminal"), QStringLiteral("web")});
    ASSERT_FALSE(declaradas.isEmpty());
    for (const QString& c : declaradas)
        EXPECT_TRUE(varredura.Varridas().contains(c)) << "janela não varrida: " << c.toStdString();
    for (const JanelaEnter& j : Tabela())
        EXPECT_TRUE(declaradas.contains(j.classe)) << "classe da tabela não existe: " << j.classe.toStdString();
}

} // namespace
