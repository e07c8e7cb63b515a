#include "reports/ArquivoPaginas.h"
#include "platform/VekError.h"
#include "reports/ChaveRelatorios.h"
#include "reports/PaginaGravada.h"
#include <QDataStream>
#include <QMessageAuthenticationCode>
#include <new>

namespace {
const QByteArray MarcaArquivo = QByteArrayLiteral("VEKRELATORIO");
// Version 2 kept each page's recording as it came; version 3 compressed it
// (a recording repeats the font with every text, and a long report's file
// was twenty times its PDF); version 4 keeps the rows' texts apart from the
// recording, which was slower to make than the PDF.
constexpr qint32 VersaoSemCompressao = 2;
constexpr qint32 VersaoFiguraComprimida = 3;
constexpr qint32 VersaoArquivo = 4;
constexpr qint64 TamanhoAssinatura = 32;   // HMAC-SHA256
// A page is a few hundred kilobytes at most; more is a damaged file.
constexpr qint64 MaiorPagina = 64 * 1024 * 1024;
// Fast compression: the file is written while the user waits for the preview.
constexpr int NivelCompressao = 1;
// Pages drawn and not yet written: enough to keep the writer busy, few enough
// that a long report holds little.
constexpr size_t PaginasNaFila = 4;

QByteArray assinatura(const QByteArray& chave, const QByteArray& pagina)
{
    return QMessageAuthenticationCode::hash(pagina, chave, QCryptographicHash::Sha256);
}

void escreveCabecalho(QDataStream& s, qint32 versao, const QString& titulo, const QSizeF& pagina)
{
    s.setVersion(QDataStream::Qt_6_4);
    s.writeRawData(MarcaArquivo.constData(), int(MarcaArquivo.size()));
    s << versao << titulo << pagina;
}

// A page as the file keeps it: its length, its bytes, their signature.
void escrevePagina(QDataStream& s, const QByteArray& guardada, const QByteArray& chave)
{
    s << qint64(guardada.size());
    s.writeRawData(guardada.constData(), int(guardada.size()));
    const QByteArray assinada = assinatura(chave, guardada);
    s.writeRawData(assinada.constData(), int(assinada.size()));
}

QString invalido(const QString& arquivo)
{
    return QStringLiteral("O arquivo \"%1\" não é um relatório salvo pelo VEK ou está danificado.").arg(arquivo);
}

// The recording inside a stored page of a version-3 file; empty when damaged.
QByteArray descomprime(const QByteArray& guardada)
{
    // qCompress puts the original length first: a claim beyond any page is refused
    // before anything is allocated for it.
    if (guardada.size() < 4)
        return {};
    const quint32 tamanho = quint32(quint8(guardada[0])) << 24 | quint32(quint8(guardada[1])) << 16
                            | quint32(quint8(guardada[2])) << 8 | quint32(quint8(guardada[3]));
    if (tamanho == 0 || tamanho > MaiorPagina)
        return {};
    const QByteArray dados = qUncompress(guardada);
    return qint64(dados.size()) == qint64(tamanho) ? dados : QByteArray();
}
}

TGravaPaginas::TGravaPaginas(const QString& Arquivo, const QString& Titulo, const QSizeF& Pagina,
                             const QByteArray& Chave)
    : arquivo_(Arquivo), chave_(Chave)
{
    if (!arquivo_.open(QIODevice::WriteOnly))
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(Arquivo, arquivo_.errorString()));
    QDataStream s(&saida_);
    escreveCabecalho(s, VersaoArquivo, Titulo, Pagina);
    gravador_ = std::thread([this] { gravaFila(); });
}

TGravaPaginas::~TGravaPaginas()
{
    termina();
}

void TGravaPaginas::Adiciona(QByteArray Pagina)
{
    std::unique_lock<std::mutex> t(trava_);
    mudou_.wait(t, [this] { return fila_.size() < PaginasNaFila; });
    fila_.push_back(std::move(Pagina));
    mudou_.notify_all();
}

void TGravaPaginas::gravaFila()
{
    QDataStream s(&saida_);
    s.setVersion(QDataStream::Qt_6_4);
    for (;;) {
        QByteArray pagina;
        {
            std::unique_lock<std::mutex> t(trava_);
            mudou_.wait(t, [this] { return fim_ || !fila_.empty(); });
            if (fila_.empty())
                return;
            pagina = std::move(fila_.front());
            fila_.pop_front();
            mudou_.notify_all();
        }
        if (semMemoria_)
            continue;
        try {
            escrevePagina(s, qCompress(pagina, NivelCompressao), chave_);
        } catch (const std::bad_alloc&) {
            semMemoria_ = true;
        }
    }
}

void TGravaPaginas::termina()
{
    if (!gravador_.joinable())
        return;
    {
        std::lock_guard<std::mutex> t(trava_);
        fim_ = true;
    }
    mudou_.notify_all();
    gravador_.join();
}

void TGravaPaginas::Fecha()
{
    termina();
    const QString erro = semMemoria_ ? QStringLiteral("memória insuficiente") : ConcluiGravacao(arquivo_, saida_);
    if (!erro.isEmpty())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo_.fileName(), erro));
}

TLePaginas::TLePaginas(const QString& Arquivo) : arquivo_(Arquivo)
{
    abre();
    if (!posicoes_.isEmpty())
        escolheChave(ChavesDaInstalacao().Aceitas);
}

TLePaginas::TLePaginas(const QString& Arquivo, const QList<QByteArray>& Chaves) : arquivo_(Arquivo)
{
    abre();
    if (!posicoes_.isEmpty())
        escolheChave(Chaves);
}

void TLePaginas::abre()
{
    const QString Arquivo = arquivo_.fileName();
    if (!arquivo_.open(QIODevice::ReadOnly))
        throw VekError(QStringLiteral("Não foi possível abrir \"%1\": %2").arg(Arquivo, arquivo_.errorString()));
    QDataStream s(&arquivo_);
    s.setVersion(QDataStream::Qt_6_4);
    QByteArray marca(MarcaArquivo.size(), '\0');
    qint32 versao = 0;
    if (s.readRawData(marca.data(), int(marca.size())) != marca.size() || marca != MarcaArquivo)
        throw VekError(invalido(Arquivo));
    s >> versao;
    if (s.status() == QDataStream::Ok && versao > VersaoArquivo && versao < 1000)
        throw VekError(QStringLiteral("O relatório \"%1\" foi salvo por uma versão mais nova do VEK e não pode ser "
                                      "aberto por esta versão.")
                           .arg(Arquivo));
    s >> titulo_ >> pagina_;
    if (s.status() != QDataStream::Ok
        || (versao != VersaoArquivo && versao != VersaoFiguraComprimida && versao != VersaoSemCompressao)
        || !pagina_.isValid() || pagina_.isEmpty())
        throw VekError(invalido(Arquivo));
    versao_ = versao;
    while (!s.atEnd()) {
        qint64 tamanho = 0;
        s >> tamanho;
        const qint64 inicio = arquivo_.pos();
        if (s.status() != QDataStream::Ok || tamanho <= 0 || tamanho > MaiorPagina
            || inicio + tamanho + TamanhoAssinatura > arquivo_.size())
            throw VekError(invalido(Arquivo));
        posicoes_ << inicio - qint64(sizeof(qint64));
        arquivo_.seek(inicio + tamanho + TamanhoAssinatura);
    }
}

void TLePaginas::escolheChave(const QList<QByteArray>& Chaves)
{
    // A file of another installation or a forged one is refused now, not at
    // its first page; the others are signed with the same key.
    QByteArray dados, assinada;
    lePagina(0, dados, assinada);
    for (const QByteArray& chave : Chaves)
        if (assinada == assinatura(chave, dados)) {
            chave_ = chave;
            return;
        }
    throw VekError(QStringLiteral("O relatório \"%1\" não foi salvo nesta instalação do VEK, ou está danificado: só "
                                  "se abrem os relatórios salvos pelas estações desta instalação.")
                       .arg(arquivo_.fileName()));
}

void TLePaginas::lePagina(int Indice, QByteArray& Dados, QByteArray& Assinada)
{
    if (Indice < 0 || Indice >= posicoes_.size())
        throw VekError(QStringLiteral("Página %1 não existe no relatório.").arg(Indice + 1));
    arquivo_.seek(posicoes_[Indice]);
    QDataStream s(&arquivo_);
    s.setVersion(QDataStream::Qt_6_4);
    qint64 tamanho = 0;
    s >> tamanho;
    // The file may have changed since it was opened.
    if (s.status() != QDataStream::Ok || tamanho <= 0 || tamanho > MaiorPagina)
        throw VekError(invalido(arquivo_.fileName()));
    Dados = QByteArray(tamanho, '\0');
    Assinada = QByteArray(TamanhoAssinatura, '\0');
    if (s.readRawData(Dados.data(), int(tamanho)) != tamanho
        || s.readRawData(Assinada.data(), int(TamanhoAssinatura)) != TamanhoAssinatura)
        throw VekError(invalido(arquivo_.fileName()));
}

QByteArray TLePaginas::Guardada(int Indice)
{
    QByteArray dados, assinada;
    lePagina(Indice, dados, assinada);
    if (chave_.isEmpty() || assinada != assinatura(chave_, dados))
        throw VekError(QStringLiteral("A página %1 do relatório \"%2\" está danificada.")
                           .arg(Indice + 1)
                           .arg(arquivo_.fileName()));
    return dados;
}

QPicture TLePaginas::Le(int Indice)
{
    QByteArray dados = Guardada(Indice);
    if (versao_ != VersaoSemCompressao) {
        dados = descomprime(dados);
        if (dados.isEmpty())
            throw VekError(invalido(arquivo_.fileName()));
    }
    if (versao_ == VersaoArquivo)
        return TPaginaGravada::Figura(dados);
    QPicture figura;
    figura.setData(dados.constData(), uint(dados.size()));
    return figura;
}

void TLePaginas::SalvaAssinado(const QString& Destino, const QByteArray& Chave)
{
    QSaveFile arquivo(Destino);
    TEscritaInteira saida(arquivo);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(Destino, arquivo.errorString()));
    QDataStream s(&saida);
    escreveCabecalho(s, versao_, titulo_, pagina_);
    for (int i = 0; i < Paginas(); ++i)
        escrevePagina(s, Guardada(i), Chave);
    const QString erro = ConcluiGravacao(arquivo, saida);
    if (!erro.isEmpty())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(Destino, erro));
}
