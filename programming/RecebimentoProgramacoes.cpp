/*
 * Sends dump and clock frames to a new TDecodificadorDump built over the live record and the
 * working copy. The receive progress is copied out of Vek before decoding. For dump blocks it is
 * copied back afterwards; the clock path drops it. The decoder's hooks send the reasons for
 * malformed blocks to the link trace, and they pass on the slaves' numbering and the clock events.
 */
#include "programming/RecebimentoProgramacoes.h"

#include "core/link/Buffer.h"
#include "core/link/FormComunicacao.h"
#include "core/state/AvisoRelogioPabx.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/DecodificadorDump.h"

namespace {

// Built anew for each decoder. The trace and numbering hooks check when they are called whether
// their target exists, so they do nothing while there is no communication object or no handler.
TDecodificadorDump::Ganchos ganchos()
{
    TDecodificadorDump::Ganchos g;
    // A malformed block goes to the link's trace, beside the frame itself.
    g.rastro = [](const QString& motivo) {
        if (TfrmComunicacao* c = ComunicacaoProgramacao())
            c->LogComunicacao << HoraAtualTexto() + QStringLiteral(": PROGRAMAÇÃO -> ") + motivo;
    };
    g.numeracaoEscravos = [] {
        if (GanchosProgramacao.NumeracaoEscravosRecebida)
            GanchosProgramacao.NumeracaoEscravosRecebida();
    };
    g.relogio = [] { AvisaRelogioPabx(); };
    return g;
}

TProgressoRecebimento progressoDoVek()
{
    TProgressoRecebimento p;
    p.PassoAtualRecebimento = Vek->PassoAtualRecebimento;
    p.PassosRecebimento = Vek->PassosRecebimento;
    p.ProgramacaoRecebida = Vek->ProgramacaoRecebida;
    p.AguardandoInstalacao = Vek->AguardandoInstalacao;
    p.Codigo = Vek->Codigo;
    return p;
}

// Codigo is read into the progress but never written back, so decoding cannot change Vek->Codigo.
void devolveAoVek(const TProgressoRecebimento& p)
{
    Vek->PassoAtualRecebimento = p.PassoAtualRecebimento;
    Vek->PassosRecebimento = p.PassosRecebimento;
    Vek->ProgramacaoRecebida = p.ProgramacaoRecebida;
    Vek->AguardandoInstalacao = p.AguardandoInstalacao;
}

}

namespace {
quint64 blocosRecebidos = 0;
}

quint64 BlocosDumpRecebidos()
{
    return blocosRecebidos;
}

void RecebeProgramacoes(TBuffer& Buffer)
{
    // Counted before decoding, so a block whose decoding throws still counts. Its progress changes
    // are then not copied back.
    ++blocosRecebidos;
    TProgressoRecebimento progresso = progressoDoVek();
    TDecodificadorDump(PabxVivo(), ProgramacoesEdicao, progresso, ganchos()).RecebeProgramacoes(Buffer.Quadro());
    devolveAoVek(progresso);
}

void RecebeRelogio(TBuffer& Buffer)
{
    TProgressoRecebimento progresso = progressoDoVek();
    // Any progress change made while decoding the clock answer is not copied back to Vek.
    TDecodificadorDump(PabxVivo(), ProgramacoesEdicao, progresso, ganchos()).RecebeRelogio(Buffer.Quadro());
}

int CalculaPassoRecebimento(quint8 Codigo, int Indice)
{
    // Reads Vek->PassoAtualRecebimento directly, so Vek must exist just as PabxVivo requires.
    return CalculaPassoRecebimento(PabxVivo(), Codigo, Indice, Vek->PassoAtualRecebimento);
}
