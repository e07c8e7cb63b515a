#include "RegistroProgramacao.h"

#include "core/app/Servicos.h"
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
#include "programming/model/ModeloPabx.h"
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

namespace {

TArquivoPabxLocal& arquivo()
{
    static TArquivoPabxLocal a;
    return a;
}

void padrao()
{
    IniciaProgramacao(PabxVivo(), CodigoModelo::Serra);
}

} // namespace

void RegistraServicosProgramacao()
{
    TServicosProgramacao& p = Servicos().Programacao;
    p.IniciaProgramacaoPadrao = [] {
        padrao();
        Vek->PassosRecebimento = CalculaPassoRecebimento(254, 0);
        ProgramacoesEdicao = PabxVivo().Programacoes;
    };
    p.DefinePassosRecebimento = [] { Vek->PassosRecebimento = CalculaPassoRecebimento(254, 0); };
    // The data an older version left, converted once at the first start after
    // it that has the database.
    p.ConverteBase = [](const QString& VersaoAnterior) { return ::ConverteBase(VersaoAnterior); };
    p.NovaProgramacao = [] {
        padrao();
        ReiniciaProgramacao(true);
    };
    p.AbreLocal = [](const QString& Arquivo) {
        Vek->UltimoArquivo = Arquivo;
        return arquivo().AbreLocal();
    };
    p.SalvaLocal = [](const QString& Arquivo) {
        Vek->UltimoArquivo = Arquivo;
        return arquivo().SalvaLocal();
    };
    p.SalvaRede = [] { return arquivo().SalvaRede(); };
    p.LiberaProgramacao = [] {
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
    };
    p.LimpaListaProgramacoes = [] { ListaProgramacoes.LimpaLista(); };
    p.ReprogramaTudo = [] {
        TContextoComandos c = ContextoPrograma();
        ::ReprogramaTudo(c, CatalogoRamais());
    };
    p.ReprogramaAlteracoes = [] {
        TContextoComandos c = ContextoPrograma();
        ::ReprogramaAlteracoes(c, CatalogoRamais());
    };
    p.MostraListaProgramacoes = [] { ::MostraListaProgramacoes(); };
    p.MostraTelaProgramacoes = [] {
        try {
            ::MostraTelaProgramacoes(true);
        } catch (const VekError& e) {
            Mensagens().warn(e.message());
        }
    };
    p.MostraProgramacoesRamal = [] {
        static TContextoComandos contexto = ContextoPrograma();
        static TEnlaceComunicacao enlace;
        ::MostraProgramacoesRamal(contexto, enlace, nullptr);
    };
    p.MostraSelecionaReprog = [] {
        guard(QStringLiteral("Erro ao realizar reprogramação da central.\r\nErro: "), [] {
            TContextoComandos c = ContextoPrograma();
            ::MostraSelecionaReprog(c, CatalogoRamais(), {}, [] { ::MostraListaProgramacoes(); });
        });
    };
    p.AbreRecebimentoProgramacoes = [] { ::AbreRecebimentoProgramacoes(); };
    p.MostraAtualizaFirmware = [] { ::MostraAtualizaFirmware(); };
    p.MostraConversorRTTTL = [] { ::MostraConversorRTTTL(); };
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
        if (!Vek)
            return {};
        return {&Vek->Pabx, &ProgramacoesEdicao};
    });
    p.NomeUsuarioRamal = [](quint16 Indice) {
        return Indice < Pabx::Ramais ? PabxVivo().Programacoes.Ramais[Indice].fsNomeUsuario.texto() : QString();
    };
    GanchosProgramacao.MostraAjuda = [](int Topico) { MostraAjuda(Topico); };
    GanchosProgramacao.AtualizaTerminal = [] {
        if (Servicos().Terminal.AtualizaTerminal)
            Servicos().Terminal.AtualizaTerminal();
    };
}

void LigaProgramacao(TfrmComunicacao& Comunicacao)
{
    RegistraProgramacao(Comunicacao);
}
