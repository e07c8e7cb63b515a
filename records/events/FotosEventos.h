#pragma once
#include <QObject>
#include <QString>
#include <deque>
#include <optional>

class TBaixaUrl;

// The photos of access events waiting for their picture: each has its own
// temporary file, so that two events within a second each keep their photo.
// The current CCTV camera's snapshot is taken when there is one, otherwise
// the local video's frame; snapshots are downloaded one after the other.
class TFotosEventos : public QObject {
    Q_OBJECT
public:
    explicit TFotosEventos(QObject* parent = nullptr);
    ~TFotosEventos() override;

    // Asks for the photo of a stored event.
    void CapturaFoto(qint32 Codigo);
    // Photos asked for and not yet stored or given up.
    int Pendentes() const { return int(fila_.size()) + (atual_ ? 1 : 0); }

signals:
    // A photo was stored (or given up: Salva false).
    void FotoConcluida(qint32 Codigo, bool Salva);

private:
    struct Pedido {
        qint32 Codigo = -1;
        QString Arquivo;
    };
    void proxima();
    void conclui(const QByteArray& Jpeg, const QString& Falha);

    std::deque<Pedido> fila_;
    std::optional<Pedido> atual_;
    TBaixaUrl* baixa_ = nullptr;
};

// The instance of the program (created on first use, on the main thread).
TFotosEventos& FotosEventos();
