/*
 * Wraps one wave player and one wave recorder in TSons, with an instance created on first use that
 * the free functions reach. TocaSom plays a file, and TocaCopiaTemporaria also remembers that file
 * as a copy to delete when playback ends or is stopped. IniciaGravacao starts the recorder on a
 * given file or on a new temporary one and marks the recording pending. A 1500 ms timer runs
 * VerificaLimite to stop it at the limit. SalvaGravacao stops it, copies the file where asked and
 * clears the pending mark.
 */
#include "terminal/voz/Sons.h"
#include "platform/Clock.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/VekError.h"
#include "platform/som/FormatoWave.h"
#include "platform/som/GravadorWave.h"
#include "platform/som/ReprodutorWave.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/voz/TabelaSons.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>

TSons::TSons(QObject* parent)
    : QObject(parent), reprodutor_(std::make_unique<ReprodutorWave>()), gravador_(std::make_unique<GravadorWave>())
{
    // Only IniciaGravacao starts this timer; a recorder interruption stops it in the handler
    // below.
    tmGravacao_.setInterval(1500);
    connect(&tmGravacao_, &QTimer::timeout, this, &TSons::VerificaLimite);
    connect(reprodutor_.get(), &ReprodutorWave::terminou, this, [this] {
        // The copy is deleted before SomTerminou is emitted.
        removeCopia();
        emit SomTerminou();
    });
    connect(gravador_.get(), &GravadorWave::interrompido, this, [this](const QString& motivo) {
        tmGravacao_.stop();
        AvisaTerminal(QStringLiteral("Erro ao tentar gravar chamada.\r\nErro: ") + motivo);
    });
}

TSons::~TSons()
{
    reprodutor_->para();
    removeCopia();
    gravador_->para();
}

void TSons::TocaSom(const QString& Arquivo)
{
    // Any copy left from the previous sound is deleted before the new one starts.
    removeCopia();
    QString erro;
    if (!reprodutor_->toca(Arquivo, &erro))
        throw VekError(QStringLiteral("Erro ao reproduzir o som \"%1\".").arg(Arquivo) + erro);
}

void TSons::TocaCopiaTemporaria(const QString& Arquivo)
{
    try {
        TocaSom(Arquivo);
    } catch (...) {
        // copiaTocando_ is not set yet, so nothing else would remove this file on failure.
        QFile::remove(Arquivo);
        throw;
    }
    // Set only after TocaSom, because the removeCopia at the start of TocaSom would otherwise
    // delete the very file about to play.
    copiaTocando_ = Arquivo;
}

void TSons::PararSom()
{
    reprodutor_->para();
    removeCopia();
}

void TSons::removeCopia()
{
    if (!copiaTocando_.isEmpty())
        QFile::remove(copiaTocando_);
    copiaTocando_.clear();
}

bool TSons::Tocando() const
{
    return reprodutor_->tocando();
}

qint64 TSons::Posicao() const
{
    return reprodutor_->posicao();
}

qint64 TSons::Duracao() const
{
    return reprodutor_->duracao();
}

bool TSons::Gravando() const
{
    return gravador_->gravando();
}

void TSons::IniciaGravacao(int Limite, std::unique_ptr<QFileDevice> Destino)
{
    if (Gravando())
        throw VekError(QStringLiteral("Já existe uma gravação em andamento."));
    // Without Vek, quality 1 is used.
    const int qualidade = Vek ? Vek->ConfVoz.Qualidade : 1;
    const std::optional<FormatoWave> formato = FormatoQualidade(qualidade);
    if (!formato)
        throw VekError(QStringLiteral("Qualidade de gravação inválida (%1).").arg(qualidade));
    // proprio marks a file created here; only such a file is later deleted by SalvaGravacao or by
    // the next start.
    const bool proprio = !Destino;
    if (proprio)
        Destino = CriaArquivoTemporario(QStringLiteral("GRAVAVEK-XXXXXX.WAV"));
    const QString arquivo = Destino->fileName();
    QString erro;
    if (!gravador_->inicia(std::move(Destino), *formato, &erro)) {
        // On a failed start the file is deleted by name, whether it was created here or handed in.
        QFile::remove(arquivo);
        throw VekError(erro);
    }
    // A pending recording of our own that nobody saved is dropped.
    if (pendente_ && arquivoProprio_ && arquivo_ != arquivo)
        QFile::remove(arquivo_);
    arquivo_ = arquivo;
    arquivoProprio_ = proprio;
    pendente_ = true;
    inicio_ = Clock::monotonicMs();
    limite_ = Limite;
    tmGravacao_.start();
}

void TSons::VerificaLimite()
{
    if (!Gravando()) {
        tmGravacao_.stop();
        return;
    }
    // With limite_ 60, the recording stops once more than 59000 ms have passed. With checks every
    // 1500 ms, that happens at the check at 60 s rather than at the one at 61.5 s.
    if (limite_ != 0 && Clock::monotonicMs() - inicio_ > qint64(limite_ - 1) * 1000)
        ParaGravacao();
}

void TSons::ParaGravacao()
{
    tmGravacao_.stop();
    // When nothing is recording this does nothing; a file the recorder fails to complete throws.
    if (Gravando() && !gravador_->para())
        throw VekError(QStringLiteral("Erro ao completar o arquivo de gravação \"%1\".").arg(arquivo_));
}

void TSons::SalvaGravacao(const QString& Arquivo)
{
    ParaGravacao();
    // When nothing is pending (never recorded, or already saved), SalvaGravacao stops and returns,
    // so a second call copies nothing.
    if (!pendente_)
        return;
    if (Arquivo != arquivo_) {
        // If the copy throws, pendente_ stays true and the source is kept, so a later save can try
        // again.
        CopiaSobrescrevendo(arquivo_, Arquivo);
        if (arquivoProprio_)
            QFile::remove(arquivo_);
    }
    pendente_ = false;
}

namespace {

QPointer<TSons>& instanciaSons()
{
    // The QPointer turns null if the instance is deleted, and Sons() then creates a new one.
    static QPointer<TSons> sons;
    return sons;
}

} // namespace

TSons& Sons()
{
    QPointer<TSons>& sons = instanciaSons();
    if (!sons)
        sons = new TSons(QCoreApplication::instance());
    return *sons;
}

TSons* SonsExistentes()
{
    return instanciaSons();
}

void TocaSomTabela(int Indice)
{
    // An index out of range, no Vek, or ReproduzirSons other than 1 does nothing and raises no
    // error.
    if (Indice < 0 || Indice >= TotalSons || !Vek || Vek->ReproduzirSons != 1)
        return;
    Sons().TocaSom(TabelaSons()[Indice].Arquivo);
}

void TocaSom(const QString& Arquivo)
{
    Sons().TocaSom(Arquivo);
}

void InterrompeSom()
{
    Sons().PararSom();
}

void IniciaGravacao(int Limite)
{
    Sons().IniciaGravacao(Limite);
}

void ParaGravacao()
{
    Sons().ParaGravacao();
}

void SalvaGravacao(const QString& Arquivo)
{
    Sons().SalvaGravacao(Arquivo);
}

std::unique_ptr<QFileDevice> CriaArquivoTemporario(const QString& Modelo)
{
    const QString pasta = PastaTemporaria();
    if (pasta.isEmpty())
        throw VekError(QStringLiteral("A pasta temporária não está disponível."));
    auto arquivo = std::make_unique<QTemporaryFile>(pasta + Modelo);
    // Auto-removal is turned off so the file outlives this object; the recorder writes it and
    // callers delete it.
    arquivo->setAutoRemove(false);
    if (!arquivo->open())
        throw VekError(QStringLiteral("Não foi possível criar o arquivo temporário: ") + arquivo->errorString());
    return arquivo;
}

void CopiaSobrescrevendo(const QString& Origem, const QString& Destino)
{
    QFile de(Origem);
    if (!de.open(QIODevice::ReadOnly))
        throw VekError(QStringLiteral("Erro ao ler \"%1\": %2").arg(Origem, de.errorString()));
    QFile para(Destino);
    if (!para.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(Destino, para.errorString()));
    while (!de.atEnd()) {
        // Reads 64 KiB blocks. An empty block before atEnd counts as a failure, which stops an
        // endless loop.
        const QByteArray bloco = de.read(1 << 16);
        if (bloco.isEmpty() || para.write(bloco) != bloco.size())
            throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(Destino, para.errorString()));
    }
    if (!para.flush())
        throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(Destino, para.errorString()));
}
