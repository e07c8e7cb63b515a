/*
 * Wires the PBX programming part into the program. RegistraServicosProgramacao fills the
 * programming slots of the shared Servicos() table with lambdas that act on the global Vek state
 * and the live PBX record. It also sets the users' numbering source, the programming hooks and, in
 * terminal builds, the mirror hooks, and finally registers the part's PABX and access menu
 * commands in the main registry. By the registry's rules, this registration happens at start-up
 * before the main window is built. LigaProgramacao, given the communication form, passes it to
 * RegistraProgramacao.
 */
#include "RegistroProgramacao.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/users/Permissoes.h"
#include "core/app/ui/FrmVEK.h"
#include "core/state/Vek.h"
#include "core/users/NumeracaoUsuarios.h"
#include "programming/ArquivoPabxLocal.h"
#include "programming/ConversaoAgenda.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/RecebimentoProgramacoes.h"
#include "programming/ReiniciaProgramacao.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/commands/Reprogramacao.h"
#include "programming/extcommands/CatalogoRamais.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/FrmAtualizaFirmware.h"
#include "programming/ui/FrmConversorRTTTL.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmInformacoes.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/ui/FrmProgRamais.h"
#include "programming/ui/FrmProgramacoes.h"
#include "programming/ui/FrmProgsSelecionaReprog.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#ifdef VEK_COM_TERMINAL
#include "terminal/live/RecebeTerminal.h"
#endif

#include <QApplication>
#include <QTimer>

namespace {

// One local-file handler for the whole program, made on first use and shared by the open, save and
// network-save services. Its calls take no file name, so the open and save lambdas store the name
// in Vek->UltimoArquivo just before calling it.
TArquivoPabxLocal& arquivo()
{
    static TArquivoPabxLocal a;
    return a;
}

// Reinitialises the live PBX programming for the CodigoModelo::Serra model; both the default-start
// and the new-programming services go through here.
void padrao()
{
    IniciaProgramacao(PabxVivo(), CodigoModelo::Serra);
}

// The sending lists, after what each does is told.
void reprograma(int Tipo)
{
    // Tipo 0 and 1 clear the global sending list, fill it from the current program context and
    // show it. Any other value opens the selection window instead, inside guard with the
    // reprogramming error text, and that window's callback shows the list.
    switch (Tipo) {
    case 0: {
        Mensagens().inform(QStringLiteral(
            "Essa função gera uma lista com todas as programações \r\nda central com base nas informações salvas no "
            "arquivo.  \r\nO número de programações gerado pode ser muito elevado \r\nexperimente a função Reprogramar "
            "Somente Progs. Alteradas."));
        // Clearing first keeps entries from an earlier run out of the new list.
        ListaProgramacoes.LimpaLista();
        // The context is taken at each call, from the program state as it is at that moment.
        TContextoComandos c = ContextoPrograma();
        ::ReprogramaTudo(c, CatalogoRamais());
        ::MostraListaProgramacoes();
        break;
    }
    case 1: {
        Mensagens().inform(QStringLiteral("Essa função gera uma lista somente das programações \r\nque foram "
                                          "alteradas, comparando-as com o arquivo salvo.  "));
        ListaProgramacoes.LimpaLista();
        TContextoComandos c = ContextoPrograma();
        ::ReprogramaAlteracoes(c, CatalogoRamais());
        ::MostraListaProgramacoes();
        break;
    }
    default:
        Mensagens().inform(QStringLiteral(
            "Essa função mostra uma lista com as programações que  \r\npodem ser realizadas, podendo escolher quais "
            "enviar.  \r\nA função já seleciona as programações alteradas.  "));
        guard(QStringLiteral("Erro ao realizar reprogramação da central.\r\nErro: "), [] {
            TContextoComandos c = ContextoPrograma();
            ::MostraSelecionaReprog(c, CatalogoRamais(), {}, [] { ::MostraListaProgramacoes(); });
        });
        break;
    }
}

// Ordem values go up in steps of ten or more, which leaves room between them for items other areas
// register. The submenu is declared with r.Menu before its items; without it MenusNaoDeclarados
// would report its path.
void registraMenus()
{
    namespace M = MenuPrincipal;
    TRegistroPrincipal& r = RegistroPrincipal();
    r.Item(M::Pabx, 10, QStringLiteral("menuInformacoes"), QStringLiteral("&Informações"),
           [] { ::MostraInformacoesPabx(); });
    r.Item(M::Pabx, 30, QStringLiteral("menuProgramacoes"), QStringLiteral("Progra&mações"),
           [] { Servicos().Programacao.MostraTelaProgramacoes(); });
    // This gives the path "&PABX|&Reprogramar PABX", the menu that the three items below name.
    const QString reprog = M::Sub(M::Pabx, QStringLiteral("&Reprogramar PABX"));
    r.Menu({reprog, 50, QStringLiteral("menuReprogramar")});
    // All three reprogramming commands carry the same right, which is checked before their action
    // runs.
    const TDireitoComando alterar{DireitoProgramacao, AcaoAlterar};
    r.Item(reprog, 10, QStringLiteral("menuReprogTudo"), QStringLiteral("Todas as Programações"),
           [] { reprograma(0); }, alterar);
    r.Item(reprog, 20, QStringLiteral("menuReprogAlteracoes"), QStringLiteral("Somente Progs. Alteradas"),
           [] { reprograma(1); }, alterar);
    r.Item(reprog, 30, QStringLiteral("menuReprogSelecionados"), QStringLiteral("Selecionar Progs. a Enviar"),
           [] { reprograma(2); }, alterar);
    r.Item(M::Pabx, 80, QStringLiteral("menuFirmWare"), QStringLiteral("Atualização de Firmware"),
           [] { ::MostraAtualizaFirmware(); });
    r.Item(M::Pabx, 90, QStringLiteral("menuMusicadaCentral"), QStringLiteral("Melodias Personalizadas"),
           [] { ::MostraConversorRTTTL(); });
    // This item opens the same firmware window as the PABX menu's, from the access menu.
    r.Item(M::Acessos, 120, QStringLiteral("menuAtualizarFirmwareZet7"), QStringLiteral("Atualizar Firmware"),
           [] { ::MostraAtualizaFirmware(); });
}

} // namespace

void RegistraServicosProgramacao()
{
    TServicosProgramacao& p = Servicos().Programacao;
    // Resets to the defaults, sets the receiving steps with the same call DefinePassosRecebimento
    // makes, then copies the live programming into ProgramacoesEdicao, so the editing copy starts
    // equal to the reset record.
    p.IniciaProgramacaoPadrao = [] {
        padrao();
        Vek->PassosRecebimento = CalculaPassoRecebimento(254, 0);
        ProgramacoesEdicao = PabxVivo().Programacoes;
    };
    p.DefinePassosRecebimento = [] { Vek->PassosRecebimento = CalculaPassoRecebimento(254, 0); };
    // The data an older version left, converted once at the first start after
    // it that has the database.
    p.ConverteBase = [](const QString& VersaoAnterior) { return ::ConverteBase(VersaoAnterior); };
    // The inner block ends the TGuardaRelogioPabx's life right after padrao() and before
    // ReiniciaProgramacao(true) runs.
    p.NovaProgramacao = [] {
        {
            const TGuardaRelogioPabx relogio(PabxVivo().Programacoes);
            padrao();
        }
        ReiniciaProgramacao(true);
    };
    // Opening and saving record the chosen file as the last file before touching it.
    p.AbreLocal = [](const QString& Arquivo) {
        Vek->UltimoArquivo = Arquivo;
        return arquivo().AbreLocal();
    };
    p.SalvaLocal = [](const QString& Arquivo) {
        Vek->UltimoArquivo = Arquivo;
        return arquivo().SalvaLocal();
    };
    p.SalvaRede = [] { return arquivo().SalvaRede(); };
    // Both sending lists are emptied, the normal one and the web one.
    p.LiberaProgramacao = [] {
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
    };
    p.MostraTelaProgramacoes = [] {
        // Only VekError is caught and shown as an error message; any other exception reaches the
        // caller.
        try {
            ::MostraTelaProgramacoes(true);
        } catch (const VekError& e) {
            Mensagens().error(e.message());
        }
    };
    p.MostraProgramacoesRamal = [] {
        // Taken from the program state there is now, which a new start may
        // have made again.
        TContextoComandos contexto = ContextoPrograma();
        // The link object is static, made on the first call and reused afterwards, while the
        // context is rebuilt at each call.
        static TEnlaceComunicacao enlace;
        ::MostraProgramacoesRamal(contexto, enlace, nullptr);
    };
    p.AbreRecebimentoProgramacoes = [] { ::AbreRecebimentoProgramacoes(); };
    // Asked over the main window, once the start is over.
    p.VerificaEnvioInterrompido = [] { QTimer::singleShot(0, qApp, [] { ::VerificaEnvioInterrompido(); }); };
    p.MostraInformacoesPabx = [] { ::MostraInformacoesPabx(); };
#ifdef VEK_COM_TERMINAL
    // The link states and link tests the terminal receives reach the
    // information window while it is open.
    GanchosEspelho().AtualizaEnlaces = [] { AtualizaEnlacesInformacoes(); };
    GanchosEspelho().RegistraTesteEnlaces = [](const QString& Linha) { RegistraTesteInformacoes(Linha); };
#endif
    p.RamalFlexivel = [](quint16 Indice) { return ::RamalFlexivel(Indice); };
    // The users' windows show and read the extension numbers of the live
    // record, whatever changed it last (connection, receiving, a file).
    DefineNumeracaoUsuarios([]() -> TRegistrosNumeracao {
        // Before Vek exists the users' windows get an empty pair of records.
        if (!Vek)
            return {};
        return {&Vek->Pabx, &ProgramacoesEdicao};
    });
    // An index of Pabx::Ramais or more gives an empty name instead of reading past the extensions
    // array.
    p.NomeUsuarioRamal = [](quint16 Indice) {
        return Indice < Pabx::Ramais ? PabxVivo().Programacoes.Ramais[Indice].fsNomeUsuario.texto() : QString();
    };
    GanchosProgramacao.MostraAjuda = [](int Topico) { MostraAjuda(Topico); };
    // Forwards only when the terminal service has been set; otherwise nothing happens.
    GanchosProgramacao.AtualizaTerminal = [] {
        if (Servicos().Terminal.AtualizaTerminal)
            Servicos().Terminal.AtualizaTerminal();
    };
    // The menus are registered after every service above is in place.
    registraMenus();
}

void LigaProgramacao(TfrmComunicacao& Comunicacao)
{
    RegistraProgramacao(Comunicacao);
}
