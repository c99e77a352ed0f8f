# The Debian packages that provide these are listed in packages.txt.

find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

find_package(Qt6 REQUIRED COMPONENTS Concurrent Core HttpServer LinguistTools Network PrintSupport Sql Test WebSockets
    Widgets)
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_library(MOSQUITTO_LIBRARY mosquitto REQUIRED)
find_library(QCUSTOMPLOT_LIBRARY QCustomPlotQt6 REQUIRED)
