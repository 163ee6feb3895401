// The global curve arrays at creation, and the fixed step levels.
#include <QtTest>

#include "core/module1.h"

class TestModule1 : public QObject {
  Q_OBJECT
 private slots:
  // Create() must resize every array and zero it; filling some with other sizes and values first
  // checks that nothing survives.
  void createGivesTheDeclaredSizesAllZero() {
    // Leftovers from an earlier use must not survive creation.
    Module1::id = {1, 2, 3};
    Module1::od2.assign(3, 7);
    Module1::cd.assign(16, 5.5f);
    Module1::Create();
    const struct {
      const char* name;
      std::size_t size;
      bool allZero;
    } arrays[] = {
        {"id", Module1::id.size(), Module1::id == std::vector<int32_t>(1, 0)},
        {"id2", Module1::id2.size(), Module1::id2 == std::vector<int32_t>(16, 0)},
        {"od", Module1::od.size(), Module1::od == std::vector<int32_t>(1, 0)},
        {"od2", Module1::od2.size(), Module1::od2 == std::vector<int32_t>(16, 0)},
        {"z", Module1::z.size(), Module1::z == std::vector<double>(1, 0.0)},
        {"z2", Module1::z2.size(), Module1::z2 == std::vector<double>(16, 0.0)},
        {"cd", Module1::cd.size(), Module1::cd == std::vector<float>(16, 0.0f)},
    };
    // Sizes in the order of the rows above: id, od and z hold 1 entry; id2, od2, z2 and cd hold
    // 16.
    const std::size_t expected[] = {1, 16, 1, 16, 1, 16, 16};
    for (int i = 0; i < 7; ++i) {
      QVERIFY2(arrays[i].size == expected[i], arrays[i].name);
      QVERIFY2(arrays[i].allZero, arrays[i].name);
    }
  }

  void stepLevelsAreTheFixedTable() {
    const int32_t levels[16] = {0,   5,   13,  26,  50,  76,  103, 128,
                                153, 177, 205, 217, 231, 243, 250, 255};
    // All 16 levels are checked, from 0 up to 255.
    for (int k = 0; k < 16; ++k) QCOMPARE(Module1::kStepLevels[k], levels[k]);
  }
};

QTEST_APPLESS_MAIN(TestModule1)
#include "tst_module1.moc"
