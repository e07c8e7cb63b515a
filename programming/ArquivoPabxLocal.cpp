/*
 * Saves the live PBX record to the last file, or to Pabx.dat in the database folder, and opens the
 * last file into it. Each runs its work under guard, which shows a failure with the given prefix
 * and answers false.
 */
#include "programming/ArquivoPabxLocal.h"

#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/ReiniciaProgramacao.h"

#include <QDir>
#include <QFile>

bool TArquivoPabxLocal::SalvaLocal()
{
    return guard(QStringLiteral("Erro ao salvar o arquivo do pabx local.\r\nErro: "),
                 [this] { SalvaArquivo(Vek->UltimoArquivo, PabxVivo()); });
}

bool TArquivoPabxLocal::SalvaRede()
{
    return guard(QStringLiteral("Erro ao salvar o arquivo do pabx rede.\r\nErro: "), [this] {
        SalvaArquivo(QDir(Vek->BaseDados).filePath(QStringLiteral("Pabx.dat")), PabxVivo());
    });
}

bool TArquivoPabxLocal::AbreLocal()
{
    bool resultado = false;
    // Captured by reference so that the lambda can report whether a file was tried. UltimoArquivo
    // is cleared when the file is missing, throws or is not read, so it is not offered again.
    const bool ok = guard(QStringLiteral("Erro ao abrir o arquivo do pabx local.\r\nErro: "), [&] {
        const QString arquivo = Vek->UltimoArquivo;
        if (arquivo.isEmpty())
            return;
        if (!QFile::exists(arquivo)) {
            Mensagens().error(QStringLiteral("Arquivo pabx \"%1\" não encontrado.").arg(arquivo));
            Vek->UltimoArquivo.clear();
            return;
        }
        bool lido = false;
        try {
            const TGuardaRelogioPabx relogio(PabxVivo().Programacoes);
            // The old-format reader runs only when LeArquivo answers false; relogio lives across
            // both reads.
            lido = LeArquivo(arquivo, PabxVivo()) || LeArquivoPabxAntigo();
        } catch (...) {
            // A file that cannot be opened is not offered again.
            Vek->UltimoArquivo.clear();
            throw;
        }
        if (lido) {
            ReiniciaProgramacao(false);
        } else {
            Vek->UltimoArquivo.clear();
        }
        resultado = true;
    });
    return ok && resultado;
}
