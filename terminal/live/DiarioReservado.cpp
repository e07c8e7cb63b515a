/*
 * Implements the journal with reserved room using POSIX descriptors. Each operation opens the file
 * anew, closes it through Descritor on every return, requires a regular file, writes the header
 * when the file is shorter than it, and works at fim_, the offset where the records end. Reserva
 * and Acrescenta call posix_fallocate from fim_ for the needed bytes plus Folga when the space
 * beyond fim_ cannot hold the bytes and a four-byte end mark. Each failure records a Falha kind
 * (SemEspaco when DiscoCheio says so) and the system error text.
 */
#include "terminal/live/DiarioReservado.h"
#include "platform/ErroSistema.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The empty record that ends the records.
constexpr qint64 TamanhoMarca = 4;

// Closes the descriptor when it goes out of scope, so no early return leaks it.
struct Descritor {
    int fd = -1;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Writes all of Bytes at Posicao; Escritos says how much went in.
bool escreve(int fd, const QByteArray& Bytes, qint64 Posicao, qint64& Escritos)
{
    Escritos = 0;
    // pwrite may write only part, so the loop continues from the offset reached. EINTR is retried,
    // and a zero-byte write is turned into EIO so the caller's errno has a reason.
    while (Escritos < Bytes.size()) {
        const ssize_t n = ::pwrite(fd, Bytes.constData() + Escritos, size_t(Bytes.size() - Escritos),
                                   off_t(Posicao + Escritos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        Escritos += n;
    }
    return true;
}

} // namespace

void TDiarioReservado::Define(const QString& Arquivo, qint64 Fim)
{
    arquivo_ = Arquivo;
    // A Fim of 0 is below the header size, so the next abre replaces it with the file size or the
    // header size.
    fim_ = Fim;
    falha_ = Falha::Nenhuma;
    erro_.clear();
}

bool TDiarioReservado::falhou(int Erro)
{
    falha_ = DiscoCheio(Erro) ? Falha::SemEspaco : Falha::Indisponivel;
    erro_ = TextoErroSistema(Erro);
    // Returns false so that callers can end with return falhou(e).
    return false;
}

int TDiarioReservado::Aloca(int Descritor, qint64 Desde, qint64 Bytes)
{
    int r = 0;
    // posix_fallocate returns its error number instead of setting errno; EINTR is retried.
    do
        r = ::posix_fallocate(Descritor, off_t(Desde), off_t(Bytes));
    while (r == EINTR);
    return r;
}

int TDiarioReservado::abre(bool Cria, qint64& Tamanho)
{
    if (arquivo_.isEmpty()) {
        falhou(ENOENT);
        return -1;
    }
    const QByteArray nome = QFile::encodeName(arquivo_);
    const int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC | (Cria ? O_CREAT : 0), 0666);
    if (fd < 0) {
        falhou(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        ::close(fd);
        // A file of another kind in its place is reported as EISDIR.
        falhou(S_ISREG(st.st_mode) ? e : EISDIR);
        return -1;
    }
    Tamanho = st.st_size;
    if (Tamanho < cabecalho_.size()) {
        // New (or left empty by a failed write): the header first.
        qint64 escritos = 0;
        if (!escreve(fd, cabecalho_, 0, escritos)) {
            const int e = errno;
            // Only a file that was empty is unlinked, so a failed create leaves no file without a
            // header. A shorter non-empty file is kept.
            if (Tamanho == 0)
                ::unlink(nome.constData());
            ::close(fd);
            falhou(e);
            return -1;
        }
        Tamanho = std::max<qint64>(Tamanho, cabecalho_.size());
        // The records start right after the header, so the file has none yet.
        fim_ = cabecalho_.size();
    } else if (fim_ < cabecalho_.size() || fim_ > Tamanho) {
        // Records of a journal written without room: they run to its end.
        fim_ = Tamanho;
    }
    return fd;
}

bool TDiarioReservado::Reserva(qint64 Bytes)
{
    Descritor d;
    qint64 tamanho = 0;
    d.fd = abre(true, tamanho);
    if (d.fd < 0)
        return false;
    const qint64 preciso = Bytes + TamanhoMarca;
    // For example, with fim_ at 100, a file of 120 bytes and Bytes 10, 14 bytes are needed and 20
    // remain, so nothing is allocated.
    if (tamanho - fim_ >= preciso)
        return true;
    if (const int e = Aloca(d.fd, fim_, preciso + Folga))
        return falhou(e);
    return true;
}

bool TDiarioReservado::Acrescenta(const QByteArray& Bytes)
{
    Descritor d;
    qint64 tamanho = 0;
    d.fd = abre(true, tamanho);
    if (d.fd < 0)
        return false;
    const qint64 preciso = Bytes.size() + TamanhoMarca;
    if (tamanho - fim_ < preciso) {
        if (const int e = Aloca(d.fd, fim_, preciso + Folga))
            return falhou(e);
    }
    // The records, and the end mark after them (over the room's zeros, or
    // over what an emptied journal held there).
    qint64 escritos = 0;
    // The records and the zero mark go out in one sequence of writes, so the data after them reads
    // as the end.
    if (!escreve(d.fd, Bytes + QByteArray(TamanhoMarca, '\0'), fim_, escritos)) {
        const int e = errno;
        // Part of the record went in: a zero mark written at the old fim_ hides it. fim_ is not
        // moved on failure.
        if (escritos > 0) {
            // Undone: the end mark where the records ended (room already held).
            qint64 n = 0;
            escreve(d.fd, QByteArray(TamanhoMarca, '\0'), fim_, n);
        }
        return falhou(e);
    }
    // fim_ advances by the records only. The mark just written sits at the new fim_, and the next
    // append writes over it.
    fim_ += Bytes.size();
    falha_ = Falha::Nenhuma;
    return true;
}

bool TDiarioReservado::Esvazia()
{
    Descritor d;
    qint64 tamanho = 0;
    // Opened without creating, because a missing journal has nothing to empty.
    d.fd = abre(false, tamanho);
    if (d.fd < 0)
        return falha_ == Falha::Indisponivel && !QFile::exists(arquivo_);
    qint64 escritos = 0;
    // Only a mark right after the header is written. The old records remain past it as room, and
    // the file keeps its size.
    if (!escreve(d.fd, QByteArray(TamanhoMarca, '\0'), cabecalho_.size(), escritos))
        return falhou(errno);
    fim_ = cabecalho_.size();
    return true;
}
