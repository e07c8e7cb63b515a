#include "programming/ProgramacaoNaComunicacao.h"

#include "core/link/FormComunicacao.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/RecebimentoProgramacoes.h"

#include <memory>

void RegistraProgramacao(TfrmComunicacao& Form)
{
    const QString dono = QStringLiteral("programações");
    Form.Rotas.Registra(0x91, dono, [](TBuffer& b) { RecebeProgramacoes(b); });   // a block of the dump
    Form.Rotas.Registra(0x82, dono, [](TBuffer& b) { RecebeRelogio(b); });

    TGanchosComunicacao& g = Form.Ganchos;
    g.JanelaEnvioAberta = [] {
        const TEnvioProgramacoes* envio = TEnvioProgramacoes::Ativo();
        return envio && envio->Aberto;
    };
    g.ModeloEdicao = [] { return ProgramacoesEdicao.fbTipo; };
    // A web sending: the editor, when there, shows what the web changed.
    g.AtualizaListaEditor = [] {
        if (GanchosProgramacao.MostraProgramacoes)
            GanchosProgramacao.MostraProgramacoes();
    };
    g.PrimeiraProgramacaoWeb = []() -> std::optional<TGanchosComunicacao::PacoteWeb> {
        const TProgramacao* prog = ListaProgramacoesWeb.PegaProgramacao(0);
        if (!prog)
            return std::nullopt;
        return TGanchosComunicacao::PacoteWeb{prog->Dados(), prog->ComandoRamal, prog->Numero};
    };
    g.ConfirmaProgramacaoWeb = [](quint64 Numero) {
        ListaProgramacoesWeb.ExcluiProgramacao(ListaProgramacoesWeb.ProcuraNumero(Numero));
    };
    g.LimpaProgramacoesWeb = [] { ListaProgramacoesWeb.LimpaLista(); };
    // The end marker of a web sending: the web request that starts it has
    // checked its own user's right, and whoever sits at the desktop (or
    // nobody) has no say in it.
    g.ArmazenaProgramacaoWeb = [](quint8 Codigo, const QByteArray& Dados, const QString& Descricao) {
        auto prog = std::make_unique<TProgramacao>();
        prog->Descricao = Descricao;
        prog->Codigo = Codigo;
        prog->DefinePacote(Dados);
        ListaProgramacoesWeb.AdicionaProgramacao(std::move(prog));
    };
}
