/*
 * Plays each prompt file while commanding the PBX to record it into the matching slot, one slot
 * after another. Inicia starts slot 0, and the caller's timer then calls Passo at Intervalo().
 * While audio plays, Passo watches the position; near the end it sends the stop command and moves
 * to the next slot. The next tick with nothing playing starts that slot's file and record command.
 * Cancela sends stop and halts playback at any point.
 */
#include "programming/extcommands/GravacaoISD.h"

#include "platform/ErrorGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList TGravacaoISD::Arquivos(const QString& Pasta)
{
    // A file's index in this table is the slot number it is recorded into.
    static const char* const nomes[Mensagens] = {
        "UMA.WAV",      "DUAS.WAV",     "ZERO.WAV",     "Um.wav",           "DOIS.WAV",      "TRES.WAV",
        "QUATRO.WAV",   "CINCO.WAV",    "Seis.wav",     "SETE.WAV",         "OITO.WAV",      "NOVE.WAV",
        "DEZ.WAV",      "Onze.wav",     "DOZE.WAV",     "TREZE.WAV",        "QUATORZE.WAV",  "Quinze.wav",
        "dezesseis.wav", "dezessete.wav", "DEZOITO.WAV", "DEZENOVE.WAV",    "Vinte.wav",     "trinta.wav",
        "Quarenta.wav", "Cinquenta.wav", "Hora.wav",    "Certa.wav",        "HORAS.WAV",     "MINUTO.WAV",
        "MINUTOS.WAV",  "E.WAV",        "Identificador.wav", "De.wav",     "Chamada.wav",   "Externa.wav",
        "Numero.wav",   "Do.wav",       "Ramal.wav",    "Apartamento.wav",  "SERVICO.WAV",   "Indisponivel.wav",
        "TECLE.WAV",    "A.wav",        "Incorreta.wav", "O.WAV",           "Incorreto.wav", "X__.WAV",
        "XX__.WAV",     "Senha.wav",    "Acesso.wav",   "Liberado.wav",     "Bloqueado.wav", "Aguarde.wav"};
    QStringList l;
    for (const char* n : nomes)
        l << QDir(Pasta).filePath(QString::fromLatin1(n));
    return l;
}

QStringList TGravacaoISD::LocalizaArquivos(const QString& Pasta, QString& Erro)
{
    Erro.clear();
    const QDir pasta(Pasta);
    if (!pasta.exists()) {
        Erro = QStringLiteral("A pasta das mensagens não existe: ") + QDir::toNativeSeparators(Pasta) +
               QStringLiteral("\r\nCrie a pasta e copie para ela os arquivos de som (WAVE) listados.");
        return {};
    }
    const QStringList existentes = pasta.entryList(QDir::Files);
    QStringList encontrados;
    for (const QString& esperado : Arquivos(Pasta)) {
        const QString nome = QFileInfo(esperado).fileName();
        QString achado;
        // Names compare without regard to case, so "um.WAV" on disk matches "Um.wav". The first
        // failure stops the whole search.
        for (const QString& e : existentes)
            if (e.compare(nome, Qt::CaseInsensitive) == 0) {
                achado = pasta.filePath(e);
                break;
            }
        if (achado.isEmpty()) {
            Erro = QStringLiteral("Arquivo de mensagem não encontrado: ") + esperado;
            return {};
        }
        QFile f(achado);
        const QByteArray cabecalho = f.open(QIODevice::ReadOnly) ? f.read(12) : QByteArray();
        // Only the first 12 bytes are checked: "RIFF" at offset 0 and "WAVE" at offset 8 of the
        // RIFF header.
        if (cabecalho.size() < 12 || !cabecalho.startsWith("RIFF") || cabecalho.mid(8, 4) != "WAVE") {
            Erro = QStringLiteral("O arquivo não é um som WAVE: ") + achado;
            return {};
        }
        encontrados << achado;
    }
    return encontrados;
}

void TGravacaoISD::DefineArquivos(const QStringList& Arquivos)
{
    // A list of any other size is ignored, and the previous files stay.
    if (Arquivos.size() == Mensagens)
        arquivos_ = Arquivos;
}

std::unique_ptr<TBuffer> TGravacaoISD::MontaGravacao(quint8 Mensagem)
{
    auto b = std::make_unique<TBuffer>(false, 0xB1);
    b->AdicionaByte(Mensagem);
    b->Resposta = TBuffer::SemResposta;
    b->Finaliza();
    return b;
}

TGravacaoISD::TGravacaoISD(Servicos S, QString Pasta) : s_(std::move(S)), arquivos_(Arquivos(Pasta)) {}

void TGravacaoISD::Status(const QString& Texto)
{
    if (s_.Status)
        s_.Status(Texto);
}

void TGravacaoISD::GravaMensagemISD(quint8 Mensagem)
{
    guard(QStringLiteral("Erro ao enviar informação de gravação. Erro: "), [&] {
        // Nothing is sent while the link state is 0 or a needed service is missing. The send runs
        // inside guard with the given error text.
        if (s_.EstadoLink && s_.EstadoLink() != 0 && s_.Envia)
            s_.Envia(MontaGravacao(Mensagem));
    });
}

void TGravacaoISD::Inicia()
{
    slot_ = 0;
    ativa_ = true;
    intervalo_ = 10;
    if (s_.Toca)
        s_.Toca(arquivos_[0]);
    GravaMensagemISD(0);
    Status(QStringLiteral("Iniciando Gravação"));
}

bool TGravacaoISD::Passo()
{
    if (!ativa_)
        return false;
    intervalo_ = 10;
    if (s_.Tocando && s_.Tocando()) {
        const qint64 posicao = s_.Posicao ? s_.Posicao() : 0;
        Status(QStringLiteral("Gravando Mensagem(%1)").arg(slot_) + QString::number(posicao));
        // The slot closes within 30 ms of the end: e.g. a duration of 4000 and a position of 3975
        // give 4000 < 4005. The tick interval then rises to 100 ms before the next file starts.
        if (s_.Duracao && s_.Duracao() < posicao + 30) {
            GravaMensagemISD(Parar);
            intervalo_ = 100;
            if (s_.Interrompe)
                s_.Interrompe();
            ++slot_;
            Status(QStringLiteral("Finalizando Mensagem"));
            // After slot 53 closes, ativa_ is cleared, so later ticks also return false at once.
            if (slot_ >= Mensagens) {
                ativa_ = false;
                Status(QStringLiteral("Gravação Finalizada com Sucesso"));
                return false;
            }
        }
        return true;
    }
    // Reached when nothing is playing: starts the current slot's file and its record command.
    if (s_.Toca)
        s_.Toca(arquivos_[slot_]);
    GravaMensagemISD(quint8(slot_));
    Status(QStringLiteral("Gravando Mensagem"));
    return true;
}

void TGravacaoISD::Cancela()
{
    GravaMensagemISD(Parar);
    ativa_ = false;
    if (s_.Interrompe)
        s_.Interrompe();
    Status(QStringLiteral("Gravação Cancelada"));
}
