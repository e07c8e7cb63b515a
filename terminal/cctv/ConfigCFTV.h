#pragma once
#include <QString>
#include <QStringList>

class TCFTV;

// The settings file "CFTV.ini" of the CCTV model. It is written in full and
// read by position: each value is the text after the first '=' of the line
// after the read position, which then moves on by one; sections are found by
// their header line.
class TConfigCFTV {
public:
    static constexpr const char* NomeArquivo = "CFTV.ini";

    // Keeps the file name and loads the file when it exists.
    TConfigCFTV(TCFTV& Cftv, const QString& Arquivo);

    const QString& Arquivo() const { return arquivo_; }
    // Errors are shown ("Erro ao abrir arquivo .ini\r\n" + message); the part
    // already read stays.
    void Carrega() { CarregaArquivo(arquivo_); }
    void CarregaArquivo(const QString& Arquivo);
    // False after a failure, shown as "Erro ao salvar arquivo .ini\r\n" +
    // message; the old file is then kept. The file holds the devices'
    // passwords: only its owner may read it.
    bool Salva() { return SalvaArquivo(arquivo_); }
    bool SalvaArquivo(const QString& Arquivo);

    // The text that Salva writes.
    QString Texto() const;

private:
    QString proximoValor();
    int proximoInteiro();
    bool proximaMarca();
    bool posicionaSecao(const QString& Secao);

    TCFTV& cftv_;
    QString arquivo_;
    QStringList linhas_;
    int posicao_ = 0;
};

// Where "CFTV.ini" lives: the program's data folder (beside the program with /LOCAL).
QString ArquivoCFTV();
// Start-up: the one model (CFTV) and its settings file; throws on failure.
void CriaCFTV();
void LiberaCFTV();
TConfigCFTV* ConfigCFTV();
