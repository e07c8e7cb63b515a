#pragma once
#include <QString>
#include <QTemporaryDir>

// The register fixtures of tests/data/billing copied into a folder the engine
// may write into (it writes compact files and matrix caches beside them).
QString CopiaArquivosRegistro(const QString& destino);

// Puts the global billing state back to empty when a test ends, so that tests
// do not see each other's engine, tariffs, carriers, holidays or prefixes.
class AmbienteTarifacao {
public:
    AmbienteTarifacao();
    ~AmbienteTarifacao();
    AmbienteTarifacao(const AmbienteTarifacao&) = delete;
    AmbienteTarifacao& operator=(const AmbienteTarifacao&) = delete;

    // A scratch data folder holding a copy of the register fixtures.
    QString pasta() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
