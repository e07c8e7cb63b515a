/*
 * Re-derives the programming state from the live record after a new or opened programming, and
 * loads an old binary file into that record, with read failures reported through guard.
 */
#include "programming/ReiniciaProgramacao.h"

#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/RecebimentoProgramacoes.h"
#include "pbx/ArquivoPabxBinario.h"
#include "pbx/ModeloPabx.h"

#include <QFile>

void ReiniciaProgramacao(bool Valor)
{
    TRPabx& pabx = PabxVivo();
    ConfiguraModelo(pabx.Programacoes.fbTipo, pabx);
    // Copied only after ConfiguraModelo has run on the live record, so the working copy gets the
    // model's adjusted capacities.
    ProgramacoesEdicao = pabx.Programacoes;
    Vek->PassosRecebimento = CalculaPassoRecebimento(254, 0);
    if (GanchosProgramacao.AtualizaTerminal)
        GanchosProgramacao.AtualizaTerminal();
    // 255 marks each extension state as having no personal code.
    for (TREstadoRamal& estado : pabx.EstadoTerminal.Ramais)
        estado.CodigoPessoal = 255;
    Vek->Alterado = Valor;
    Vek->ArquivoNovo = Valor;
}

bool LeArquivoPabxAntigo()
{
    const QString arquivo = Vek->UltimoArquivo;
    if (!QFile::exists(arquivo))
        return false;
    // guard's answer is the result, so a read that throws gives false.
    return guard(QStringLiteral("Erro ao ler Arquivo: %1. ").arg(arquivo),
                 [&] { LeArquivoPabxBinario(arquivo, PabxVivo()); });
}
