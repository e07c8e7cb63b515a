#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class GravadorWave;
class QFileDevice;
class ReprodutorWave;

// The program's sound player and its one wave recorder (no window): what
// plays the short sounds and the call recordings, and records calls.
class TSons : public QObject {
    Q_OBJECT
public:
    explicit TSons(QObject* parent = nullptr);
    ~TSons() override;

    // Plays a wave file. VekError "Erro ao reproduzir o som "file"." + reason.
    void TocaSom(const QString& Arquivo);
    // The same for a copy of ours, removed once it stops playing.
    void TocaCopiaTemporaria(const QString& Arquivo);
    void PararSom();
    bool Tocando() const;
    qint64 Posicao() const;   // ms
    qint64 Duracao() const;   // ms

    // Starts recording in the quality of the voice settings into Destino (a
    // new file, open; owned from now on), or into a temporary file of ours
    // when none is given. Limite in seconds, 0 none. A running recording is
    // never joined: VekError when one runs or the input refuses.
    void IniciaGravacao(int Limite, std::unique_ptr<QFileDevice> Destino = {});
    // Stops the recording; the file stays complete.
    void ParaGravacao();
    // Stops and, when the recording was not made into Arquivo itself, copies
    // it there (replacing what the file held).
    void SalvaGravacao(const QString& Arquivo);
    bool Gravando() const;
    bool GravacaoPendente() const { return pendente_; }
    // The file of the running or last recording.
    QString ArquivoGravacao() const { return arquivo_; }

    // The limit check of the recording timer (every 1500 ms while recording).
    void VerificaLimite();

signals:
    void SomTerminou();

private:
    void removeCopia();

    std::unique_ptr<ReprodutorWave> reprodutor_;
    std::unique_ptr<GravadorWave> gravador_;
    QTimer tmGravacao_;
    qint64 inicio_ = 0;
    int limite_ = 0;
    bool pendente_ = false;
    bool arquivoProprio_ = false;
    QString arquivo_;
    QString copiaTocando_;
};

// The one instance, created on first use (owned by the application object).
TSons& Sons();
// The instance once something has used it; null before.
TSons* SonsExistentes();

// Plays entry Indice of TabelaSons when ReproduzirSons is 1.
void TocaSomTabela(int Indice);
void TocaSom(const QString& Arquivo);
void InterrompeSom();
void IniciaGravacao(int Limite);
void ParaGravacao();
void SalvaGravacao(const QString& Arquivo);

// A new, empty file only this user can read, in the program's temporary
// folder, named from Modelo (ending in "XXXXXX" plus an extension); open for
// writing. VekError when it cannot be made.
std::unique_ptr<QFileDevice> CriaArquivoTemporario(const QString& Modelo);
// Copies Origem over Destino (truncated first). VekError on failure.
void CopiaSobrescrevendo(const QString& Origem, const QString& Destino);
