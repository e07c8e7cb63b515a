#include "programming/ProgramacaoNaComunicacao.h"

#include "core/link/FormComunicacao.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/RecebimentoProgramacoes.h"

void RegistraProgramacao(TfrmComunicacao& Form)
{
    Form.Manipuladores.RecebeProgramacoes = [](TBuffer& b) { RecebeProgramacoes(b); };
    Form.Manipuladores.RecebeRelogio = [](TBuffer& b) { RecebeRelogio(b); };

    TGanchosComunicacao& g = Form.Ganchos;
    g.JanelaEnvioAberta = [] {
        const TEnvioProgramacoes* envio = TEnvioProgramacoes::Ativo();
        return envio && envio->Aberto;
    };
    g.ConfirmacaoRecebida = [] {
        if (TEnvioProgramacoes* envio = TEnvioProgramacoes::Ativo())
            envio->Confirmacao();
    };
    g.ModeloEdicao = [] { return ProgramacoesEdicao.fbTipo; };
    g.RetiraProgramacaoWeb = []() -> std::optional<TGanchosComunicacao::PacoteWeb> {
        TProgramacao* prog = ListaProgramacoesWeb.PegaProgramacao(0);
        if (!prog)
            return std::nullopt;
        TGanchosComunicacao::PacoteWeb pacote{prog->Dados(), prog->ComandoRamal};
        ListaProgramacoesWeb.ExcluiProgramacao(prog);
        return pacote;
    };
    g.LimpaProgramacoesWeb = [] { ListaProgramacoesWeb.LimpaLista(); };
    g.ArmazenaProgramacaoWeb = [](quint8 Codigo, const QByteArray& Pacote, const QString& Descricao) {
        ArmazenaProgramacao(Codigo, Pacote, Descricao, -1, true);
    };
}
