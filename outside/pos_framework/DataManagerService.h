#pragma once

#include <memory>

class DataManager;

// Holds the data manager the framework works with.
class DataManagerService {
public:
    // Nothing before start-up created one and after teardown.
    std::shared_ptr<DataManager> currentDataManager() const { return m_current; }
    void setCurrentDataManager(std::shared_ptr<DataManager> manager) { m_current = std::move(manager); }
    void teardown();

private:
    std::shared_ptr<DataManager> m_current;
};
