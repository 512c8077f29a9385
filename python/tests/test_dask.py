"""zun.dask on a real cluster: a distributed.LocalCluster of two worker
processes on the loopback interface, stopped at the end. A column of 10 M
date texts, made on the workers in partitions, converts there and comes back
equal row for row to the conversion of the same texts in this process."""

from __future__ import annotations

import os
from collections.abc import Iterator
from typing import Any

import dask
import dask.array
import dask.dataframe
import numpy as np
import pandas as pd  # type: ignore[import]  # pandas ships no types
import pytest
from distributed import Client, LocalCluster

import zun
import zun.dask
import zun.pandas

# dask's annotations cover little of what a user calls (and export nothing
# under --strict): the test takes its modules untyped, as a user's code does.
da: Any = dask.array
dd: Any = dask.dataframe
compute: Any = getattr(dask, "compute")

# tornado, under distributed, warns of its own use of asyncio.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

ROWS = 10_000_000
PARTITIONS = 8
# JDNs in steps through every cycle, from the first day of cycle -3300 on.
FIRST_JDN = zun.Date(-3300, 1, 1, 1).jdn
STEP = (zun.Date(3300, 1689, 13, 29).jdn - FIRST_JDN) // ROWS


@pytest.fixture(scope="module")
def client() -> Iterator[Client]:
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,  # type: ignore[no-untyped-call]
                      host="127.0.0.1", dashboard_address=None) as cluster, \
            Client(cluster) as connected:  # type: ignore[no-untyped-call]
        yield connected


def texts_of(jdns: Any) -> Any:
    """The date texts of a partition of JDNs."""
    return zun.pandas.to_zdate(jdns).astype(str)


def process_id(partition: Any) -> Any:
    return pd.Series([os.getpid()])


def test_ten_million_texts_across_the_workers(client: Client) -> None:
    jdns = dd.from_dask_array(
        da.arange(ROWS, chunks=ROWS // PARTITIONS, dtype=np.int64) * STEP + FIRST_JDN,
        columns="jdn")
    texts = jdns.map_partitions(texts_of, meta=pd.Series([], dtype=object, name="jdn"))
    converted: Any = zun.dask.to_zdate(texts)  # dask leaves the Series' methods untyped
    assert converted.dtype == "zdate" and converted.npartitions == PARTITIONS
    result, workers = compute(
        converted, converted.map_partitions(process_id, meta=pd.Series([], dtype="int64")))
    assert len(set(workers)) == 2  # each worker process converted partitions
    here = zun.pandas.to_zdate(texts_of(pd.Series(np.arange(ROWS) * STEP + FIRST_JDN)))
    assert len(result) == ROWS and result.index.equals(here.index)
    assert np.array_equal(result.array.astype("int64"), here.array.astype("int64"))
    assert not result.isna().any()


def test_the_accessor_on_the_cluster(client: Client) -> None:
    frame = pd.DataFrame({"d": ["5-540-1-1", None, "540-13-29", "-5-1-1-1"] * 2500,
                          "e": ["5-541-1-1"] * 10000})
    parted = dd.from_pandas(frame, npartitions=4)
    # The accessor .zun is registered at run time, beyond the reach of types.
    d: Any = zun.dask.to_zdate(parted.d)
    e: Any = zun.dask.to_zdate(parted.e)
    local = zun.pandas.to_zdate(frame.d)
    for name in ("cycle", "year", "month", "day", "jdn", "day_of_cycle", "month_length",
                 "is_long_year", "weekday", "day_of_year"):
        lazy = getattr(d.zun, name)
        assert lazy.dtype == getattr(local.zun, name).dtype, name
        pd.testing.assert_series_equal(lazy.compute(), getattr(local.zun, name), check_names=False)
    pd.testing.assert_series_equal(d.zun.format("%-d %B %Y").compute(),
                                   local.zun.format("%-d %B %Y"), check_names=False)
    pd.testing.assert_series_equal(d.zun.add_months(13).compute(), local.zun.add_months(13),
                                   check_names=False)
    pd.testing.assert_series_equal(d.zun.months_between(e).compute(),
                                   local.zun.months_between(zun.pandas.to_zdate(frame.e)),
                                   check_names=False)
    coerced: Any = zun.dask.to_zdate(dd.from_pandas(pd.Series(["540-1-1", "x"]), npartitions=2),
                                errors="coerce")
    assert coerced.compute().tolist() == [zun.Date(5, 540, 1, 1), pd.NA]
    raising: Any = zun.dask.to_zdate(dd.from_pandas(pd.Series(["540-1-1", "x"]), npartitions=2))
    with pytest.raises(zun.ZunError):
        raising.compute()
